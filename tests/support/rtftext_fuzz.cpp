// Feeds arbitrary bytes to the note reader, which reads the order's internal
// note as the host or a file left it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/rtftext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string text = sp::RtfToText(input);
  if (text.size() > size) std::abort();
  return 0;
}
