/*
 * Renders Windows-1252 rows as an aligned UTF-8 text table. Every cell, titles first, is flattened
 * and converted by CellForTable. Column widths are then the widest character count over all rows.
 * Each row is joined with " | ", and the rule's "+" characters fall under the bars.
 */
#include "support/texttable.h"

#include <algorithm>

#include "support/text1252.h"

namespace sp {

namespace {

// Characters on screen of a UTF-8 text.
size_t Width(std::string_view utf8) {
  // Counts every byte that is not a UTF-8 continuation byte, that is, one per code point.
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string CellForTable(std::string_view ansi) {
  std::string flat(ansi);
  std::replace_if(flat.begin(), flat.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
  return AnsiToUtf8(flat);
}

std::string PadRight(const std::string& utf8, size_t width) {
  // std::min keeps the subtraction from wrapping when a cell is already as wide as the column.
  return utf8 + std::string(width - std::min(width, Width(utf8)), ' ');
}

}  // namespace

std::string FormatTextTable(const std::vector<std::string>& titles,
                            const std::vector<std::vector<std::string>>& rows) {
  if (titles.empty()) return {};
  std::vector<std::vector<std::string>> cells;
  cells.reserve(rows.size() + 1);
  auto addRow = [&cells](const std::vector<std::string>& row) {
    std::vector<std::string> utf8;
    for (const std::string& cell : row) utf8.push_back(CellForTable(cell));
    cells.push_back(std::move(utf8));
  };
  addRow(titles);
  for (const auto& row : rows) addRow(row);
  std::vector<size_t> widths(titles.size(), 0);
  for (const auto& row : cells)
    for (size_t col = 0; col < widths.size(); ++col) widths[col] = std::max(widths[col], Width(row[col]));
  std::string out;
  auto appendRow = [&](const std::vector<std::string>& row) {
    std::string line = " ";
    for (size_t col = 0; col < row.size(); ++col)
      line += " " + (col + 1 < row.size() ? PadRight(row[col], widths[col]) + " |" : row[col]);
    out += std::string(TrimRight(line)) + "\n";
  };
  appendRow(cells.front());
  std::string rule = " ";
  for (size_t col = 0; col < widths.size(); ++col)
    rule += std::string(widths[col] + 2, '-') + (col + 1 < widths.size() ? "+" : "");
  out += rule + "\n";
  for (size_t row = 1; row < cells.size(); ++row) appendRow(cells[row]);
  return out;
}

}  // namespace sp
