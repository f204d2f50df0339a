// Whether a number format shows its number as a date or a time of day; the
// workbook readers deliver such numbers as date-times.
//
// Only the format's own codes count: text in double quotes, a character
// escaped with a backslash, the character after "_" (a space as wide as it)
// or "*" (a fill), and bracketed parts such as colours, conditions and locale
// tags ("[Red]", "[<=100]", "[$-409]") are left out, while elapsed-time
// brackets ("[h]", "[mm]", "[ss]") are codes. A format is a date-time format
// when "dd", "mm" or "yy", in any letter case, stands among its codes; so
// `0.00" mm"` and `0.0\m\m` are numbers with a unit, `[$-409]mmm yy` a date.
// The texts are ASCII in what matters: other characters are never codes of
// interest, whatever their encoding (UTF-8, Windows-1252 or UTF-16).
#pragma once

#include <cstdint>
#include <string_view>

namespace sp {

bool IsDateTimeFormat(std::string_view formatText);
bool IsDateTimeFormat(std::u16string_view formatText);

// The built-in number formats 14 to 22 and 45 to 47 (dates, times, elapsed
// time), which BIFF and the Office Open XML formats number alike.
bool IsBuiltInDateTimeFormat(int32_t formatIndex);

}  // namespace sp
