// Fuzz target of the CSV reader.
#include <cstddef>
#include <cstdint>

#include "workbook/fuzzwalk.h"
#include "workbook/csvworkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sp::LoadAndWalk<sp::TCsvWorkbook>(data, size);
}
