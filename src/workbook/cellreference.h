// Excel's names of columns and cells: column 0 is "A", 25 "Z", 26 "AA",
// 255 "IV"; the cell in column 27 of row 39 (both 0-based) is "AB40".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sp {

// The column index is taken as a 16-bit value, as BIFF stores it.
std::string ExcelColumnName(int32_t column);
std::string ExcelCellReference(int32_t column, int32_t row);
// The column a name gives, letters in either case ("ab" is 27); -1 for a
// text that is no column name or names a column beyond 65,535.
int32_t ExcelColumnIndex(std::string_view name);

}  // namespace sp
