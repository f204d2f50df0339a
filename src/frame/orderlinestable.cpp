/*
 * Builds the table one column at a time. addColumn first checks every line for a non-empty cell,
 * and only then appends the title and each line's cell. This keeps every row aligned with the
 * titles.
 */
#include "frame/orderlinestable.h"

#include "datagrid/gridstream.h"
#include "support/texttable.h"

namespace sp {

std::string FormatOrderLinesTable(const std::vector<TOrderLine>& lines) {
  const std::vector<std::string> fields = OrderLineFieldNames();
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> rows(lines.size());
  auto addColumn = [&](const std::string& title, auto cellOf) {
    bool used = false;
    // A column counts as used once any line holds text in it; with no lines, no column is added.
    for (const TOrderLine& line : lines) used = used || !cellOf(line).empty();
    if (!used) return;
    titles.push_back(title);
    for (size_t i = 0; i < lines.size(); ++i) rows[i].push_back(cellOf(lines[i]));
  };
  for (size_t col = 0; col < fields.size(); ++col)
    addColumn(fields[col], [col](const TOrderLine& line) -> const std::string& { return line.Cells[col]; });
  addColumn(std::string(kSecondField), [](const TOrderLine& line) -> const std::string& { return line.SecondLine; });
  return FormatTextTable(titles, rows);
}

}  // namespace sp
