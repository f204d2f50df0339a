// Which reader reads a workbook file. Everything that opens a workbook (the
// import, xlsdump) chooses here, so a new format is added in one place.
#pragma once

#include <memory>
#include <string_view>

#include "workbook/msexcel.h"

namespace sp {

// A new reader for the file: TMSExcelX when the upper-cased extension of the
// name is ".XLSX", else the BIFF reader TMSExcel. Looks only at the name.
std::unique_ptr<TCustomMSExcel> CreateReaderFor(std::string_view fileName);

}  // namespace sp
