/*
 * Converts in both directions between 0-based column and row indices and Excel's letter-and-number
 * names.
 */
#include "workbook/cellreference.h"

#include <algorithm>

namespace sp {

std::string ExcelColumnName(int32_t column) {
  // Bijective base 26: every letter is a digit 1..26, so "Z" is followed by "AA".
  int64_t n = static_cast<uint16_t>(column);
  std::string name;
  do {
    name.push_back(static_cast<char>('A' + n % 26));
    // Subtracting 1 after dividing keeps the digits in 1..26: 27 gives 'B', then 27/26-1 = 0 gives
    // 'A', and the reversal yields "AB".
    n = n / 26 - 1;
  } while (n >= 0);
  std::reverse(name.begin(), name.end());
  return name;
}

std::string ExcelCellReference(int32_t column, int32_t row) {
  return ExcelColumnName(column) + std::to_string(static_cast<int64_t>(row) + 1);
}

int32_t ExcelColumnIndex(std::string_view name) {
  if (name.empty() || name.size() > 4) return -1;
  int64_t n = 0;
  for (const char c : name) {
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper < 'A' || upper > 'Z') return -1;
    n = n * 26 + (upper - 'A' + 1);
  }
  // n is the 1-based column; four letters reach at most 475,254, so this bound refuses every name
  // beyond the 65,536th column.
  return n - 1 <= 65535 ? static_cast<int32_t>(n - 1) : -1;
}

}  // namespace sp
