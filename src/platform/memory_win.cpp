#include "platform/memory.h"

#include <malloc.h>

#include <new>

namespace sp {

// The C runtime here has no aligned_alloc; its aligned heap needs its own free.
void* AllocateAlignedBlock(size_t alignment, size_t size) {
  void* block = _aligned_malloc(size, alignment);
  if (!block) throw std::bad_alloc();
  return block;
}

void FreeAlignedBlock(void* block) { _aligned_free(block); }

// Large pages need a privilege an ordinary user lacks and memory reserved
// for them from the start; advice for a block that exists has no counterpart.
void AdviseHugePages(void*, size_t) {}

}  // namespace sp
