// Test and fuzz helper: runs TakeCsvFields over a text cut into pieces at
// the given offsets, carrying each unused rest to the front of the next
// piece as the CSV reader does, and lists the fields as "row,column=text"
// (UTF-16 units shown as UTF-8 through Windows-1252).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/text1252.h"
#include "workbook/csvfields.h"

namespace sp {

template <typename Char>
std::vector<std::string> SplitCsvInPieces(std::basic_string_view<Char> text, const std::vector<size_t>& cuts,
                                          Char separator) {
  std::vector<std::string> fields;
  TCsvCursor cursor;
  std::basic_string<Char> scratch, piece;
  const auto deliver = [&](std::basic_string_view<Char> field, const TCsvCursor& at) {
    std::string shown = std::to_string(at.row) + "," + std::to_string(at.column) + "=";
    if constexpr (sizeof(Char) == 1)
      shown += field;
    else
      shown += AnsiToUtf8(Utf16ToAnsi(field));
    fields.push_back(shown);
  };
  size_t from = 0;
  for (size_t i = 0; i <= cuts.size(); ++i) {
    const bool last = i == cuts.size();
    const size_t to = last ? text.size() : std::max(from, std::min(cuts[i], text.size()));
    piece.append(text.substr(from, to - from));
    from = to;
    const size_t used = TakeCsvFields<Char>(piece, last, separator, cursor, scratch, deliver);
    piece.erase(0, used);
  }
  return fields;
}

template <typename Char>
std::vector<std::string> SplitCsvInPieces(const std::basic_string<Char>& text, const std::vector<size_t>& cuts,
                                          Char separator) {
  return SplitCsvInPieces(std::basic_string_view<Char>(text), cuts, separator);
}

}  // namespace sp
