// Advice to the memory manager. Advice only: memory works the same without it.
#pragma once

#include <cstddef>

namespace sp {

// Asks for huge pages behind a block aligned to a huge page; nothing where
// the system has none.
void AdviseHugePages(void* block, size_t size);

}  // namespace sp
