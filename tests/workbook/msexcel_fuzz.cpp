// Fuzz target of the BIFF reader: inputs with the compound-document signature
// go through LoadFromStream, all others through the plain path. Every cell's
// text is taken, as the preview does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/stream.h"
#include "workbook/fuzzwalk.h"
#include "workbook/msexcel.h"

namespace {

class FuzzReader : public sp::TMSExcel {
 public:
  void LoadPlain(sp::TStream& stream) {
    Reset();
    ReadPlain(stream);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sp::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  FuzzReader reader;
  reader.LoadNULLs = size % 2 == 1;
  try {
    if (size >= 1 && data[0] == 0xD0)
      reader.LoadFromStream(stream);
    else
      reader.LoadPlain(stream);
  } catch (const sp::Exception&) {
    // a refused input; what was read stays and is walked below
  }
  return sp::WalkCells(reader) == SIZE_MAX ? 1 : 0;
}
