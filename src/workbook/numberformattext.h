// A cell's text as its number format shows it, in the process's regional
// formats (FormatSettings(): separators, month and day names).
//
// `formatCode` is an Excel number format code as Windows-1252 text. Up to
// four sections separated by ";" (positive; negative; zero; text; with one
// section a negative number gets a minus sign, with more the negative
// section shows the number without one), "General", the digit placeholders
// 0 # ? ("?" shows like "#", without the blank it would align with), "." and "," (thousands grouping between digits, a division by 1000
// after the last one), "%" (the value times 100), E+ E- exponents, text in
// double quotes or after "\", "_x" as a blank, "*x" left out, "@" for the
// text of a text cell, and the date and time codes d dd ddd dddd, m mm mmm
// mmmm (minutes right after h or before s), yy yyyy, h hh, s ss with tenths
// after it ("ss.0"), AM/PM A/P, elapsed [h] [mm] [ss]. Bracketed colours,
// conditions and locale tags are left out; a currency tag ("[$€-407]")
// shows its symbol. Numbers round half away from zero, times to the second
// (or the tenths shown).
//
// What the code cannot show (fractions, a negative date, a date outside the
// calendar, a code longer than kMaxFormatCode) and an empty code give
// CellText, as do Null and boolean cells. Never throws but for memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "workbook/cellvalue.h"

namespace sp {

inline constexpr size_t kMaxFormatCode = 1024;

std::string NumberFormatText(const TCellValue& value, std::string_view formatCode);

}  // namespace sp
