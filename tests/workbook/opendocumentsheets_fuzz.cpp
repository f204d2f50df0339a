// Fuzz target of the .ods reader, over the whole archive (seeds hold stored parts).
#include <cstddef>
#include <cstdint>

#include "workbook/fuzzwalk.h"
#include "workbook/opendocumentsheets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sp::LoadAndWalk<sp::TOpenDocumentSheets>(data, size);
}
