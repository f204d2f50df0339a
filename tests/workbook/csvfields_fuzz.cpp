// Fuzz target of the CSV field splitter: the text cut into pieces where the
// input's first bytes say must give the fields of the whole text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "workbook/csvsplit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 0: how many cut lengths follow (up to 7), each one byte.
  const size_t cutCount = std::min<size_t>(data[0] % 8, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1 + cutCount, size - 1 - cutCount);
  std::vector<size_t> cuts;
  size_t at = 0;
  for (size_t i = 0; i < cutCount; ++i) cuts.push_back(at += data[1 + i]);
  const char separator = ";,\t"[data[0] / 8 % 3];
  if (sp::SplitCsvInPieces(text, cuts, separator) != sp::SplitCsvInPieces(text, {}, separator)) std::abort();
  return 0;
}
