#include "workbook/numberformatkind.h"

#include <string>

namespace sp {

namespace {

char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// "[h]", "[mm]", "[ss]": one of h, m, s repeated, in any case.
template <typename Char>
bool IsElapsedTime(std::basic_string_view<Char> inside) {
  if (inside.empty()) return false;
  const char32_t unit = Lower(inside[0]);
  if (unit != U'h' && unit != U'm' && unit != U's') return false;
  for (const Char c : inside)
    if (Lower(c) != unit) return false;
  return true;
}

template <typename Char>
bool HasDateCode(std::basic_string_view<Char> text) {
  // The codes, lower-cased; a blank wherever something else stood, so that
  // codes on either side of it never join ("m\"x\"m" holds no "mm").
  std::u32string codes;
  codes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'"') {
      const size_t close = text.find(Char('"'), i + 1);
      i = close == text.npos ? text.size() : close;
      codes += U' ';
    } else if (c == U'\\' || c == U'_' || c == U'*') {
      ++i;
      codes += U' ';
    } else if (c == U'[') {
      const size_t close = text.find(Char(']'), i + 1);
      const size_t end = close == text.npos ? text.size() : close;
      const std::basic_string_view<Char> inside = text.substr(i + 1, end - i - 1);
      codes += U' ';
      if (IsElapsedTime(inside))
        for (const Char k : inside) codes += Lower(k);
      codes += U' ';
      i = end;
    } else {
      codes += Lower(c);
    }
  }
  return codes.find(U"dd") != codes.npos || codes.find(U"mm") != codes.npos || codes.find(U"yy") != codes.npos;
}

}  // namespace

bool IsDateTimeFormat(std::string_view formatText) { return HasDateCode(formatText); }

bool IsDateTimeFormat(std::u16string_view formatText) { return HasDateCode(formatText); }

bool IsBuiltInDateTimeFormat(int32_t formatIndex) {
  return (formatIndex >= 14 && formatIndex <= 22) || (formatIndex >= 45 && formatIndex <= 47);
}

}  // namespace sp
