// Fuzz target of the zip container: opens the bytes as an archive and reads
// the parts the workbook readers look for, and the first bytes of others.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/errors.h"
#include "workbook/ziparchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t total = 0;
  try {
    sp::TZipArchive archive(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* part : {"mimetype", "xl/workbook.xml", "content.xml", "_rels/.rels"}) {
      if (!archive.Contains(part)) continue;
      try {
        archive.ReadPart(part, [&](std::string_view piece) { total += piece.size(); });
        total += archive.ReadSmallPart(part, 16).size();
      } catch (const sp::Exception&) {
      }
    }
  } catch (const sp::Exception&) {
  }
  return total == SIZE_MAX ? 1 : 0;
}
