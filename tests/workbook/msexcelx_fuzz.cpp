// Fuzz target of the .xlsx reader, over the whole archive (seeds hold stored, uncompressed parts, so that mutations reach the XML).
#include <cstddef>
#include <cstdint>

#include "workbook/fuzzwalk.h"
#include "workbook/msexcelx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sp::LoadAndWalk<sp::TMSExcelX>(data, size);
}
