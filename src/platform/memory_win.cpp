#include "platform/memory.h"

namespace sp {

// Large pages need a privilege an ordinary user lacks and memory reserved
// for them from the start; advice for a block that exists has no counterpart.
void AdviseHugePages(void*, size_t) {}

}  // namespace sp
