// Horizontal alignment of a text in a cell, shared by the workbook's cells
// and the data grid's columns.
#pragma once

#include <cstdint>

namespace sp {

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

}  // namespace sp
