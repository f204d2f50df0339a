// Feeds arbitrary bytes to the order file reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/orderfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    sp::ParseOrderFile(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const sp::EOrderFileError&) {
  }
  return 0;
}
