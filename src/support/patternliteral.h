// The quoted literals of number and date patterns ("0.00 'DM'",
// 'dd"."mm'): text in single or double quotes stands for itself. Shared by
// the number and the date formatters so both read a pattern alike; an
// unclosed quote runs to the end of the pattern.
#pragma once

#include <cstddef>
#include <string_view>

namespace sp {

inline bool IsPatternQuote(char c) { return c == '\'' || c == '"'; }

struct TPatternLiteral {
  std::string_view text;  // between the quotes
  size_t next;            // the position after the closing quote
};

// REQUIRES: IsPatternQuote(pattern[at]).
inline TPatternLiteral PatternLiteralAt(std::string_view pattern, size_t at) {
  const size_t close = pattern.find(pattern[at], at + 1);
  if (close == std::string_view::npos) return {pattern.substr(at + 1), pattern.size()};
  return {pattern.substr(at + 1, close - at - 1), close + 1};
}

}  // namespace sp
