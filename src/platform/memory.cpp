#include "platform/memory.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace sp {

void AdviseHugePages(void* block, size_t size) {
#if defined(MADV_HUGEPAGE)
  ::madvise(block, size, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

}  // namespace sp
