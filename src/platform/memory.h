// Advice to the memory manager. Advice only: memory works the same without it.
#pragma once

#include <cstddef>

namespace sp {

// A block of SIZE bytes aligned to ALIGNMENT (a power of two; SIZE a multiple
// of it), from the heap. Raises std::bad_alloc. The caller owns the block and
// gives it back with FreeAlignedBlock, never with free or delete.
void* AllocateAlignedBlock(size_t alignment, size_t size);
void FreeAlignedBlock(void* block);

// Asks for huge pages behind a block aligned to a huge page; nothing where
// the system has none.
void AdviseHugePages(void* block, size_t size);

}  // namespace sp
