// The layout key of a workbook: workbooks whose sheets have the same names in
// the same order share their import rules. The key is the MD5 digest
// (RFC 1321) of the sheet names joined without separator, as Windows-1252
// bytes, written as 32 upper-case hexadecimal digits, two per byte in digest
// order. Pure; any thread; never raises.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sp {

// The key of sheet names already joined (the import form collects them while
// it builds the sheet tabs).
std::string LayoutKey(std::string_view joinedSheetNames);
std::string LayoutKey(const std::vector<std::string>& sheetNames);

}  // namespace sp
