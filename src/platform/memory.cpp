/*
 * POSIX heap blocks come from aligned_alloc, which raises std::bad_alloc on a null result, and go
 * back with free. Huge-page advice reaches madvise only where MADV_HUGEPAGE is defined.
 */
#include "platform/memory.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace sp {

void* AllocateAlignedBlock(size_t alignment, size_t size) {
  void* block = std::aligned_alloc(alignment, size);
  if (!block) throw std::bad_alloc();
  return block;
}

void FreeAlignedBlock(void* block) { std::free(block); }

void AdviseHugePages(void* block, size_t size) {
#if defined(MADV_HUGEPAGE)
  ::madvise(block, size, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

}  // namespace sp
