/*
 * Edits the rule grid's data through cell and row calls, finding each rule column by its
 * RuleFieldName. AddRuleForRange first builds a TImportRule from a marked sheet range, then copies
 * its non-empty cells into a free or new last row. PasteMarkedRange writes the range the form
 * recorded into TMarkedRange. A field the grid lacks is skipped when written and ignored when a
 * row is tested for emptiness.
 */
#include "import/ruleediting.h"

#include <optional>

#include "datagrid/griddata.h"
#include "import/importrules.h"
#include "import/ruleproposal.h"
#include "import/sheettexts.h"
#include "import/tabledetect.h"
#include "support/text1252.h"
#include "support/texttools.h"
#include "workbook/cellreference.h"

namespace sp {

namespace {

constexpr size_t kColumnsBeforeEllipsis = 20;

void SetRuleCell(TDataGridData& grid, TRuleColumn column, int row, const std::string& text) {
  const int col = grid.IndexOfField(RuleFieldName(column));
  if (col >= 0) grid.SetCell(col, row, text);
}

// Starts after the indicator column, so a row holding only its marker counts as empty.
bool RuleRowIsEmpty(const TDataGridData& grid, int row) {
  for (int column = rcIndicator + 1; column < kRuleColumnCount; ++column) {
    const int col = grid.IndexOfField(RuleFieldName(static_cast<TRuleColumn>(column)));
    if (col >= 0 && !grid.Cell(col, row).empty()) return false;
  }
  return true;
}

// The header of a marked range: its first row, else the row above it, with
// at least one marked row below the header.
std::optional<THeaderInColumns> HeaderOfRange(const TSheetTexts& texts, int32_t sheet, int32_t top, int32_t bottom,
                                              int32_t left, int32_t right) {
  // Tries the first marked row, then the one above it; when top is 0 there is no row above.
  // HeaderInColumns gets an Excel number, and the result is compared with the 0-based bottom. For
  // example, top = bottom = 3: a header at Excel 4 fails (4 > 3), while one at Excel 3 passes and
  // leaves marked row 3 below it.
  for (const int32_t row : {top, top - 1}) {
    if (row < 0) continue;
    std::optional<THeaderInColumns> header = HeaderInColumns(texts, sheet, row + 1, left, right);
    if (header && header->HeaderRow <= bottom) return header;
  }
  return std::nullopt;
}

}  // namespace

std::string MarkedColumnsNote(const std::vector<std::string>& columnNames) {
  std::string note = "<br>Folgende Spalten wurden zuletzt markiert:<br><b>";
  const size_t count = columnNames.size();
  for (size_t i = 0; i < count; ++i) {
    // For example, 25 names give 23 links, then ".. " in place of the 24th, then a link for the
    // last.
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
  // Only the first data row's sheet cell decides; when it is empty, the current last row is
  // overwritten.
  if (!ruleGrid.Cell(sheetCol, firstRow).empty()) ruleGrid.AppendRow();
  const int row = ruleGrid.RowCount() - 1;
  ruleGrid.SetCurrent(ruleGrid.Col(), row);
  SetRuleCell(ruleGrid, rcSheet, row, marked.Sheet);
  SetRuleCell(ruleGrid, rcFromRow, row, marked.FirstRow);
  SetRuleCell(ruleGrid, rcToRow, row, marked.LastRow);
  SetRuleCell(ruleGrid, rcIntern, row, marked.ColumnsNote);
  // Cleared so a second paste of the same range writes no column note.
  marked.ColumnsNote.clear();
  return true;
}

TRangeRule AddRuleForRange(const TSheetTexts& texts, int32_t sheet, int32_t top, int32_t bottom, int32_t left,
                           int32_t right, TDataGridData& ruleGrid) {
  TImportRule rule;
  TRangeRule made;
  rule[rcSheet] = texts.Caption(sheet);
  // 0-based rows become Excel numbers, so top 2 becomes "3".
  rule[rcFromRow] = std::to_string(top + 1);
  rule[rcToRow] = std::to_string(bottom + 1);
  if (const std::optional<THeaderInColumns> header = HeaderOfRange(texts, sheet, top, bottom, left, right)) {
    made.HeaderRow = header->HeaderRow;
    // The rule starts below the header: a header at Excel 3 gives a from row of 4.
    rule[rcFromRow] = std::to_string(header->HeaderRow + 1);
    SetSourceColumns(header->Columns, rule);
    for (const TRuleColumn column : kSourceRuleColumns) made.Columns += !rule[column].empty();
  }
  std::vector<std::string> columnNames;
  for (int32_t column = left; column <= right; ++column) columnNames.push_back(ExcelColumnName(column));
  rule[rcIntern] = MarkedColumnsNote(columnNames);

  const int lastRow = ruleGrid.RowCount() - 1;
  // Appends when the grid has no data row or its last row holds text, so existing rules are never
  // overwritten.
  if (lastRow < ruleGrid.FixedRows() || !RuleRowIsEmpty(ruleGrid, lastRow)) ruleGrid.AppendRow();
  const int row = ruleGrid.RowCount() - 1;
  ruleGrid.SetCurrent(ruleGrid.Col(), row);
  for (int column = rcIndicator + 1; column < kRuleColumnCount; ++column) {
    const auto ruleColumn = static_cast<TRuleColumn>(column);
    if (!rule[ruleColumn].empty()) SetRuleCell(ruleGrid, ruleColumn, row, rule[ruleColumn]);
  }
  return made;
}

std::string RangeRuleNotice(const TRangeRule& made) {
  if (made.HeaderRow == 0) {
    return Ansi("In der Markierung wurden keine Spaltenköpfe erkannt; tragen Sie die Spalten der Regel ein.");
  }
  return Ansi("Regel übernommen: ") + std::to_string(made.Columns) +
         (made.Columns == 1 ? " Spalte" : " Spalten") + Ansi(" nach den Spaltenköpfen in Zeile ") +
         std::to_string(made.HeaderRow) + ".";
}

void AppendRule(TDataGridData& ruleGrid) {
  ruleGrid.AppendRow();
  ruleGrid.SetCurrent(ruleGrid.Col(), ruleGrid.RowCount() - 1);
}

void DeleteCurrentRule(TDataGridData& ruleGrid) { ruleGrid.DeleteRow(ruleGrid.Row(), true); }

std::string RuleTextWithoutBreaks(std::string_view text) { return ReplaceTextAll(text, "\r\n", ""); }

}  // namespace sp
