#include "import/ruleediting.h"

#include "datagrid/griddata.h"
#include "import/importrules.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {

namespace {

constexpr size_t kColumnsBeforeEllipsis = 20;

void SetRuleCell(TDataGridData& grid, TRuleColumn column, int row, const std::string& text) {
  const int col = grid.IndexOfField(RuleFieldName(column));
  if (col >= 0) grid.SetCell(col, row, text);
}

}  // namespace

std::string MarkedColumnsNote(const std::vector<std::string>& columnNames) {
  std::string note = "<br>Folgende Spalten wurden zuletzt markiert:<br><b>";
  const size_t count = columnNames.size();
  for (size_t i = 0; i < count; ++i) {
    if (count > kColumnsBeforeEllipsis && i == count - 2) {
      note += ".. ";
    } else {
      const std::string& name = columnNames[i];
      note += "<A href=\"" + name + "\">" + name + "</A>  ";
    }
  }
  return note;
}

bool PasteMarkedRange(TMarkedRange& marked, TDataGridData& ruleGrid) {
  if (marked.Sheet.empty()) return false;
  const int sheetCol = ruleGrid.IndexOfField(RuleFieldName(rcSheet));
  const int firstRow = ruleGrid.FixedRows();
  if (!ruleGrid.Cell(sheetCol, firstRow).empty()) ruleGrid.AppendRow();
  const int row = ruleGrid.RowCount() - 1;
  ruleGrid.SetCurrent(ruleGrid.Col(), row);
  SetRuleCell(ruleGrid, rcSheet, row, marked.Sheet);
  SetRuleCell(ruleGrid, rcFromRow, row, marked.FirstRow);
  SetRuleCell(ruleGrid, rcToRow, row, marked.LastRow);
  SetRuleCell(ruleGrid, rcIntern, row, marked.ColumnsNote);
  marked.ColumnsNote.clear();
  return true;
}

void AppendRule(TDataGridData& ruleGrid) {
  ruleGrid.AppendRow();
  ruleGrid.SetCurrent(ruleGrid.Col(), ruleGrid.RowCount() - 1);
}

void DeleteCurrentRule(TDataGridData& ruleGrid) { ruleGrid.DeleteRow(ruleGrid.Row(), true); }

std::string RuleTextWithoutBreaks(std::string_view text) { return ReplaceTextAll(text, "\r\n", ""); }

}  // namespace sp
