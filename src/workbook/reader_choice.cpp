/*
 * Picks a reader from the file name alone: TMSExcelX for an ".xlsx" extension in any letter case,
 * otherwise TMSExcel.
 */
#include "workbook/reader_choice.h"

#include "support/files.h"
#include "support/text1252.h"

namespace sp {

std::unique_ptr<TCustomMSExcel> CreateReaderFor(std::string_view fileName) {
  if (AnsiUpperCase(ExtractFileExt(fileName)) == ".XLSX") return std::make_unique<TMSExcelX>();
  return std::make_unique<TMSExcel>();
}

}  // namespace sp
