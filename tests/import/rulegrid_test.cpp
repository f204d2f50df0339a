/*
 * Checks the rule grid's seventeen column definitions, both ways of mapping field names to rule
 * columns, and the reset that leaves one empty rule row. It also checks that rules pass through
 * the grid unchanged, that columns are found by field name in any case, and which editor help each
 * column gets. RulesToGrid puts one rule per row below the header, and RulesFromGrid reads them
 * back by field name.
 */
#include "import/rulegrid.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(RuleGrid, HasTheSeventeenColumns) {
  struct TExpected {
    const char* field;
    const char* title;
    TColumnFormat format;
    const char* editMask;
    TAlignment alignment;
    int width;
    bool limitToList;
    bool intern;
    bool bold;
  } const expected[kRuleColumnCount] = {
      {"TColumn-1", "", cfString, "", taLeftJustify, 10, true, true, false},
      {"sheet", "Tabelle", cfcombo, "", taLeftJustify, 63, false, false, true},
      {"za", "Zeile ab", cfdblocate, "0", taRightJustify, 52, false, false, true},
      {"ze", "Zeile bis", cfdblocate, "0", taRightJustify, 52, false, false, true},
      {"colpos", "Pos", cfdblocate, "", taLeftJustify, 49, true, false, true},
      {"colstock", "Menge", cfdblocate, "", taRightJustify, 72, false, false, true},
      {"colunit", "Einh", cfdblocate, "", taLeftJustify, 54, true, false, true},
      {"colbz1", "Bez1", cfdblocate, "", taRightJustify, 67, false, false, true},
      {"colbz2", "Bez2", cfdblocate, "", taRightJustify, 83, false, false, true},
      {"colpartn", "Artn", cfdblocate, "", taRightJustify, 50, true, false, true},
      {"collong", "Langtext", cfdblocate, "", taRightJustify, 74, true, false, true},
      {"coleb", "Preis", cfdblocate, "", taLeftJustify, 38, true, false, true},
      {"colrab", "Rabatt", cfdblocate, "", taLeftJustify, 50, true, false, true},
      {"coltax", "Steuer", cfdblocate, "", taLeftJustify, -1, false, false, true},
      {"colcond", "Ignorien", cfdblocate, "", taRightJustify, 87, false, false, true},
      {"ID_Artikel", "", cfString, "", taRightJustify, -1, false, true, false},
      {"intern", "", cfString, "", taLeftJustify, -1, false, false, false},
  };
  TDataGridData grid;
  DefineRuleGridColumns(grid);
  ASSERT_EQ(grid.ColCount(), kRuleColumnCount);
  for (int i = 0; i < kRuleColumnCount; ++i) {
    const TColumn& column = grid.Columns()[i];
    const auto& e = expected[i];
    SCOPED_TRACE(e.field);
    EXPECT_EQ(column.FieldName(), e.field);
    // Field names map to rule columns in both directions, so the two functions must stay in step
    // with the grid.
    EXPECT_EQ(RuleFieldName(static_cast<TRuleColumn>(i)), e.field);
    EXPECT_EQ(RuleColumnOfField(e.field), i);
    EXPECT_EQ(column.Title().Caption(), e.title);
    EXPECT_EQ(column.Format(), e.format);
    EXPECT_EQ(column.EditMask, e.editMask);
    EXPECT_EQ(column.Alignment(), e.alignment);
    EXPECT_EQ(column.Width(), e.width);
    EXPECT_EQ(column.Hidden(), e.width == -1);
    EXPECT_EQ(column.LimitToList, e.limitToList);
    EXPECT_EQ(column.Intern, e.intern);
    EXPECT_EQ(column.Font().Name, "Tahoma");
    EXPECT_EQ(column.Font().Bold, e.bold);
  }
  // Only the "ze" column's numeric digits and precision are checked.
  EXPECT_EQ(grid.Columns()[rcToRow].NumericDigits, 3);
  EXPECT_EQ(grid.Columns()[rcToRow].NumericPrecision, 10);
}

TEST(RuleGrid, StartsWithOneEmptyRowInTheSheetColumn) {
  TDataGridData grid;
  // The grid is pre-filled so the test shows that defining the columns discards old rows and
  // cells, and leaves the header, one empty row and the current cell at (1, 1).
  grid.SetRowCount(5);
  grid.SetCell(1, 1, "old");
  DefineRuleGridColumns(grid);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(1, 1), "");
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.RowCountMin(), 0);
  EXPECT_EQ(grid.DefaultRowHeight(), 19);
  EXPECT_EQ(grid.DataGridOptions, unsigned{dgoAppendRow | dgoInsertRow | dgoDeleteRow});
  EXPECT_TRUE(grid.RowMoving);
  EXPECT_FALSE(grid.SecondLine);
}

TImportRule RuleNumbered(int n) {
  TImportRule rule;
  // Each cell holds "rule/column", so a misplaced cell shows which rule and column it came from.
  // "3/16" is rule 3's intern cell.
  for (int i = 0; i < kRuleColumnCount; ++i) rule.Cells[i] = std::to_string(n) + "/" + std::to_string(i);
  return rule;
}

TEST(RuleGrid, RulesSurviveTheGrid) {
  TDataGridData grid;
  DefineRuleGridColumns(grid);
  // The empty middle rule keeps its row, so three rules give four grid rows including the header.
  const std::vector<TImportRule> rules = {RuleNumbered(1), TImportRule(), RuleNumbered(3)};
  RulesToGrid(rules, grid);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(rcSheet, 1), "1/1");
  EXPECT_EQ(grid.Cell(rcIntern, 3), "3/16");
  EXPECT_EQ(RulesFromGrid(grid), rules);

  // Even an empty list leaves one empty rule row, which reads back as one empty rule.
  RulesToGrid({}, grid);
  EXPECT_EQ(RulesFromGrid(grid), std::vector<TImportRule>{TImportRule()});
}

TEST(RuleGrid, RulesAreFoundByFieldNameInAnyLetterCase) {
  TDataGridData grid;
  // A grid with only "ZE" and "Sheet" columns: both are matched in any letter case, and rule
  // columns missing from the grid read as empty.
  grid.SetColCount(3);
  grid.SetRowCount(2);
  grid.Columns()[1].SetFieldName("ZE");
  grid.Columns()[2].SetFieldName("Sheet");
  grid.SetCell(1, 1, "7");
  grid.SetCell(2, 1, "Tabelle1");
  const std::vector<TImportRule> rules = RulesFromGrid(grid);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0][rcToRow], "7");
  EXPECT_EQ(rules[0][rcSheet], "Tabelle1");
  EXPECT_EQ(rules[0][rcFromRow], "");
}

TEST(RuleGrid, EditorHelpFollowsTheColumn) {
  const std::string rows = "Geben Sie <b>Start- b.z.w. End-Zeile</b> ein.";
  const std::string words =
      "Geben Sie einen durch Komma getrennten Text ein. Erscheint eines der W\xF6rter in der Spalte Bezeichnung1, "
      "wird die Zeile ignoriert.";
  const std::string sources =
      "Geben Sie als Spaltenquelle die jeweiligen Spaltenk\xF6pfe aus Excel ein. Sie d\xFCrfen mehrere Spalten, "
      "durch Komma getrennt angeben. <b>Leerzeichen</b> zwischen den Angaben sind <b>nicht erlaubt</b>. Feste Werte "
      "m\xFCssen in Klammern stehen (Beispiel:  A( m\xB3) ). ";
  const std::string note = "<br>Folgende Spalten wurden zuletzt markiert:<br><b><A href=\"B\">B</A>  ";
  EXPECT_EQ(RuleEditorHelp("za", note), rows);
  EXPECT_EQ(RuleEditorHelp("ZE", note), rows);
  EXPECT_EQ(RuleEditorHelp("ColCond", note), words);
  // The note is appended only to the column source help. An empty note adds nothing.
  EXPECT_EQ(RuleEditorHelp("colbz1", note), sources + note);
  EXPECT_EQ(RuleEditorHelp("colpos", ""), sources);
}

}  // namespace
}  // namespace sp
