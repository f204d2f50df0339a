/*
 * Defines the rule grid from kColumns, one entry per TRuleColumn, and moves rules between grid
 * rows and TImportRule records. The conversions look up every column by field name on each call,
 * so a grid missing some columns still converts, with those cells empty. DefineRuleGridColumns
 * sets those field names; on a grid never defined this way every lookup fails and all rules read
 * empty.
 */
#include "import/rulegrid.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "support/text1252.h"

namespace sp {

namespace {

struct TRuleGridColumn {
  std::string_view Title;  // empty: no caption
  TColumnFormat Format;
  std::string_view EditMask;
  TAlignment Alignment;
  int Width;
  bool LimitToList;
  bool Intern;
  bool Bold;
};

// Indexed by TRuleColumn value, so its order must follow that enum. The array has kRuleColumnCount
// slots, and any slot without an initializer would be zero-filled.
constexpr TRuleGridColumn kColumns[kRuleColumnCount] = {
    {"", cfString, "", taLeftJustify, 10, true, true, false},
    {"Tabelle", cfcombo, "", taLeftJustify, 63, false, false, true},
    {"Zeile ab", cfdblocate, "0", taRightJustify, 52, false, false, true},
    {"Zeile bis", cfdblocate, "0", taRightJustify, 52, false, false, true},
    {"Pos", cfdblocate, "", taLeftJustify, 49, true, false, true},
    {"Menge", cfdblocate, "", taRightJustify, 72, false, false, true},
    {"Einh", cfdblocate, "", taLeftJustify, 54, true, false, true},
    {"Bez1", cfdblocate, "", taRightJustify, 67, false, false, true},
    {"Bez2", cfdblocate, "", taRightJustify, 83, false, false, true},
    {"Artn", cfdblocate, "", taRightJustify, 50, true, false, true},
    {"Langtext", cfdblocate, "", taRightJustify, 74, true, false, true},
    {"Preis", cfdblocate, "", taLeftJustify, 38, true, false, true},
    {"Rabatt", cfdblocate, "", taLeftJustify, 50, true, false, true},
    {"Steuer", cfdblocate, "", taLeftJustify, -1, false, false, true},
    {"Ignorien", cfdblocate, "", taRightJustify, 87, false, false, true},
    {"", cfString, "", taRightJustify, -1, false, true, false},
    {"", cfString, "", taLeftJustify, -1, false, false, false},
};

constexpr int kRuleRowHeight = 19;

// The grid column of each rule column, -1 where the grid lacks it.
std::array<int, kRuleColumnCount> GridColumnsOf(const TDataGridData& grid) {
  std::array<int, kRuleColumnCount> columns;
  // -1 marks a missing field; both conversions skip those indices.
  for (int i = 0; i < kRuleColumnCount; ++i) columns[i] = grid.IndexOfField(RuleFieldName(static_cast<TRuleColumn>(i)));
  return columns;
}

}  // namespace

std::string_view RuleColumnTitle(TRuleColumn column) { return kColumns[column].Title; }

void DefineRuleGridColumns(TDataGridData& grid) {
  grid.SetColCount(kRuleColumnCount);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  for (int i = 0; i < kRuleColumnCount; ++i) {
    const TRuleGridColumn& definition = kColumns[i];
    TColumn& column = grid.Columns()[i];
    column.SetFieldName(std::string(RuleFieldName(static_cast<TRuleColumn>(i))));
    if (!definition.Title.empty()) column.Title().SetCaption(std::string(definition.Title));
    column.SetFormat(definition.Format);
    column.EditMask = definition.EditMask;
    column.SetAlignment(definition.Alignment);
    column.SetWidth(definition.Width);
    column.LimitToList = definition.LimitToList;
    column.Intern = definition.Intern;
    TFontSpec font;
    font.Bold = definition.Bold;
    column.SetFont(font);
  }
  // Only the to-row column gets these numeric settings.
  TColumn& toRow = grid.Columns()[rcToRow];
  toRow.NumericDigits = 3;
  toRow.NumericPrecision = 10;

  grid.DataGridOptions = dgoAppendRow | dgoInsertRow | dgoDeleteRow;
  grid.RowMoving = true;
  grid.SetRowCountMin(0);
  grid.SetDefaultRowHeight(kRuleRowHeight);
  grid.SecondLine = false;
  grid.UseSecondLine = false;
  // Empties the data before ColumnsChanged so the new column definitions apply to a clear grid.
  grid.Clear();
  grid.ColumnsChanged();
}

// Every data row becomes a rule, even an empty one, so indexes match grid rows.
std::vector<TImportRule> RulesFromGrid(const TDataGridData& grid) {
  const std::array<int, kRuleColumnCount> gridColumn = GridColumnsOf(grid);
  std::vector<TImportRule> rules;
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
    TImportRule& rule = rules.emplace_back();
    for (int i = 0; i < kRuleColumnCount; ++i) {
      if (gridColumn[i] >= 0) rule.Cells[i] = grid.Cell(gridColumn[i], row);
    }
  }
  return rules;
}

std::string RuleEditorHelp(std::string_view fieldName, std::string_view internNote) {
  // Any field that is neither a row column nor the ignore words, including the sheet column, gets
  // the source-column help with the row's intern note appended.
  if (SameText(fieldName, RuleFieldName(rcFromRow)) || SameText(fieldName, RuleFieldName(rcToRow))) {
    return "Geben Sie <b>Start- b.z.w. End-Zeile</b> ein.";
  }
  if (SameText(fieldName, RuleFieldName(rcIgnoreWords))) {
    return Ansi("Geben Sie einen durch Komma getrennten Text ein. Erscheint eines der Wörter in der Spalte "
                "Bezeichnung1, wird die Zeile ignoriert.");
  }
  return Ansi("Geben Sie als Spaltenquelle die jeweiligen Spaltenköpfe aus Excel ein. Sie dürfen mehrere Spalten, "
              "durch Komma getrennt angeben. <b>Leerzeichen</b> zwischen den Angaben sind <b>nicht erlaubt</b>. "
              "Feste Werte müssen in Klammern stehen (Beispiel:  A( m³) ). ") +
         std::string(internNote);
}

void RulesToGrid(const std::vector<TImportRule>& rules, TDataGridData& grid) {
  const std::array<int, kRuleColumnCount> gridColumn = GridColumnsOf(grid);
  grid.BeginUpdate();
  grid.Clear();
  // Always leaves at least one data row, so an empty rule list still shows an editable row.
  grid.SetRowCount(grid.FixedRows() + std::max<int>(1, static_cast<int>(rules.size())));
  for (size_t r = 0; r < rules.size(); ++r) {
    const int row = grid.FixedRows() + static_cast<int>(r);
    for (int i = 0; i < kRuleColumnCount; ++i) {
      if (gridColumn[i] >= 0) grid.SetCell(gridColumn[i], row, rules[r].Cells[i]);
    }
  }
  grid.EndUpdate(true);
}

}  // namespace sp
