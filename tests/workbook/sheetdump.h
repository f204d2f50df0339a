// Helpers of the workbook reader tests: zip archives built in memory (with
// libzip, as the readers read them), and a reader's sheets as one text that
// a test compares whole.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "workbook/spreadsheetfile.h"

namespace sp {

// A zip archive of the parts (name, bytes), deflated, in memory.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& parts);

// "# CAPTION ROWSxCOLS\n" per sheet, then "REF=TEXT\n" per stored cell in
// row-major order, texts as CellText gives them, all in UTF-8.
std::string DumpSheets(const TSpreadSheetFile& reader);

}  // namespace sp
