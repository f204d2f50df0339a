// The rule grid's editing commands on its data side: the marked range and its
// paste, a rule made from a marked range, the row commands and the rule
// editor box's texts.
#include "import/ruleediting.h"

#include <gtest/gtest.h>

#include <map>

#include "datagrid/griddata.h"
#include "import/importrules.h"
#include "import/rulegrid.h"
#include "import/workbookfixture.h"
#include "support/text1252.h"
#include "workbook/cellreference.h"

namespace sp {
namespace {

// Every marked columns note starts with this text, including the note for no columns.
constexpr const char* kNoteStart = "<br>Folgende Spalten wurden zuletzt markiert:<br><b>";

// Single letters from A, so this is only meaningful for counts up to 26.
std::vector<std::string> ColumnNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(std::string(1, static_cast<char>('A' + i)));
  return names;
}

// Each name becomes a link followed by two spaces. With 25 names (A to Y), A to W are linked, X is
// replaced by "..", and Y is linked. With 20 names nothing is shortened.
TEST(MarkedColumnsNote, LinksEveryColumnUpToTwentyThenShortensTheSecondToLast) {
  EXPECT_EQ(MarkedColumnsNote({"B", "C", "D"}),
            std::string(kNoteStart) + "<A href=\"B\">B</A>  <A href=\"C\">C</A>  <A href=\"D\">D</A>  ");
  EXPECT_EQ(MarkedColumnsNote({}), kNoteStart);
  const std::string twenty = MarkedColumnsNote(ColumnNames(20));
  EXPECT_EQ(twenty.find(".."), std::string::npos);
  EXPECT_NE(twenty.find("<A href=\"S\">S</A>  <A href=\"T\">T</A>  "), std::string::npos);

  const std::string note = MarkedColumnsNote(ColumnNames(25));
  std::string expected = kNoteStart;
  for (int i = 0; i < 23; ++i) {
    const std::string name(1, static_cast<char>('A' + i));
    expected += "<A href=\"" + name + "\">" + name + "</A>  ";
  }
  expected += ".. <A href=\"Y\">Y</A>  ";
  EXPECT_EQ(note, expected);
}

class RuleGridCommands : public ::testing::Test {
 protected:
  void SetUp() override { DefineRuleGridColumns(grid); }
  // Finds the grid column by the rule's field name rather than by its index.
  const std::string& Cell(TRuleColumn column, int row) const {
    return grid.Cell(grid.IndexOfField(RuleFieldName(column)), row);
  }
  TDataGridData grid;
  // Sheet "Tabelle1", rows 3 to 7 and a columns note.
  TMarkedRange marked{"Tabelle1", "3", "7", "<br>note"};
};

TEST_F(RuleGridCommands, PasteWithoutMarkingChangesNothing) {
  TMarkedRange none;
  none.ColumnsNote = "x";
  // A range without a sheet counts as no marking, even if it has a note. The grid keeps its header
  // plus one empty row.
  EXPECT_FALSE(PasteMarkedRange(none, grid));
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(Cell(rcIntern, 1), "");
}

// The first paste fills the empty row 1, including the note in intern. The second paste appends
// row 2 without the note and moves the current row there. The range itself is kept.
TEST_F(RuleGridCommands, PasteFillsTheEmptyFirstRowThenAppendsWithoutTheNote) {
  ASSERT_TRUE(PasteMarkedRange(marked, grid));
  ASSERT_TRUE(PasteMarkedRange(marked, grid));
  ASSERT_EQ(grid.RowCount(), 3);
  for (int row = 1; row <= 2; ++row) {
    EXPECT_EQ(Cell(rcSheet, row), "Tabelle1");
    EXPECT_EQ(Cell(rcFromRow, row), "3");
    EXPECT_EQ(Cell(rcToRow, row), "7");
  }
  EXPECT_EQ(Cell(rcIntern, 1), "<br>note");
  EXPECT_EQ(Cell(rcIntern, 2), "");
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(marked.Sheet, "Tabelle1");
}

// Two appends give rows 1 to 3, with row 3 current. Although row 1 is then made current and has no
// sheet, the paste fills the empty last row and adds no row.
TEST_F(RuleGridCommands, PasteGoesIntoTheLastRowWhenTheFirstHasNoSheet) {
  AppendRule(grid);
  AppendRule(grid);
  EXPECT_EQ(grid.Row(), 3);
  grid.SetCurrent(1, 1);
  ASSERT_TRUE(PasteMarkedRange(marked, grid));
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(Cell(rcSheet, 1), "");
  EXPECT_EQ(Cell(rcSheet, 3), "Tabelle1");
  EXPECT_EQ(grid.Row(), 3);
}

TEST_F(RuleGridCommands, DeleteRemovesTheCurrentRowAndEmptiesTheOnlyOne) {
  // Column 2 is "za". Deleting the only rule empties its cells instead of removing the row.
  grid.SetCell(2, 1, "5");
  DeleteCurrentRule(grid);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(2, 1), "");
  AppendRule(grid);
  // With two rules and row 1 current, deleting removes row 1, and row 2's "2" moves up.
  grid.SetCell(2, 1, "1");
  grid.SetCell(2, 2, "2");
  grid.SetCurrent(2, 1);
  DeleteCurrentRule(grid);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(2, 1), "2");
}

// "Angebot": a letterhead, the header in row 3 ("Artikel" holds codes, the
// total is no price), three articles and a sum row. "Preise": which price
// is the unit price depends on whether the discount is among the columns.
TWorkbookFixture RangeWorkbook() {
  // Zero-based rows on "Angebot": 0 is the letterhead, 1 is empty, 2 is the header, 3 to 5 are
  // articles and 6 is the sum. The rule writes them one-based, so the header is row 3.
  return TWorkbookFixture(
      {{"Angebot",
        {{"Angebot 4711"},
         {},
         {"Pos.", "Artikel", "Bezeichnung", "Menge", "Einheit", "Einzelpreis", "Gesamtpreis"},
         {"1", "A-100", "Schraube M6", "10", "Stk", "0,20", "2,00"},
         {"2", "A-200", "Mutter M6", "20", "Stk", "0,10", "2,00"},
         {"3", "B-300", "Scheibe", "5", "Stk", "0,05", "0,25"},
         {"", "", "Summe", "", "", "", "4,25"}}},
       {"Preise",
        {{"Bezeichnung", "Menge", "Listenpreis", "Nettopreis", "Rabatt"},
         {"Schraube", "10", "1,00", "0,90", "10"}}}});
}

// Sheet, Top, Bottom, Left and Right are zero-based grid coordinates. Made holds the one-based
// header row and the number of mapped columns, both 0 when no header was found.
struct TRangeRuleCase {
  const char* Name;
  int32_t Sheet, Top, Bottom, Left, Right;
  std::map<TRuleColumn, std::string> Cells;  // besides the intern note
  TRangeRule Made;
};

class RangeRule : public RuleGridCommands {
 protected:
  TWorkbookFixture workbook = RangeWorkbook();
};

// Trace for the first case: Top 2 is the header, so the header row is 3 and the rule covers rows 4
// to 6 (Top+2 to Bottom+1). Six of the seven columns are mapped, Gesamtpreis is left out. If Top
// is one row below the header, the header is still found, but with Top 4 (two rows below) it is
// not, and the rule keeps rows 5 to 7 with no columns.
TEST_F(RangeRule, TakesTheColumnsOfAHeaderAtOrJustAboveTheRangeWithinItsColumns) {
  const std::vector<TRangeRuleCase> cases = {
      {"header in the first marked row", 0, 2, 5, 0, 6,
       {{rcSheet, "Angebot"}, {rcFromRow, "4"}, {rcToRow, "6"}, {rcPos, "A"}, {rcArticleNumber, "B"},
        {rcDescription1, "C"}, {rcStock, "D"}, {rcUnit, "E"}, {rcPrice, "F"}},
       {3, 6}},
      {"header just above the range", 0, 3, 4, 0, 6,
       {{rcSheet, "Angebot"}, {rcFromRow, "4"}, {rcToRow, "5"}, {rcPos, "A"}, {rcArticleNumber, "B"},
        {rcDescription1, "C"}, {rcStock, "D"}, {rcUnit, "E"}, {rcPrice, "F"}},
       {3, 6}},
      {"columns outside the range left out", 0, 2, 5, 2, 4,
       {{rcSheet, "Angebot"}, {rcFromRow, "4"}, {rcToRow, "6"}, {rcDescription1, "C"}, {rcStock, "D"},
        {rcUnit, "E"}},
       {3, 3}},
      {"no header at or above the range", 0, 4, 6, 0, 6,
       {{rcSheet, "Angebot"}, {rcFromRow, "5"}, {rcToRow, "7"}},
       {0, 0}},
      {"only the header marked", 0, 2, 2, 0, 6,
       {{rcSheet, "Angebot"}, {rcFromRow, "3"}, {rcToRow, "3"}},
       {0, 0}},
      {"the discount marked: the list price", 1, 0, 1, 0, 4,
       {{rcSheet, "Preise"}, {rcFromRow, "2"}, {rcToRow, "2"}, {rcDescription1, "A"}, {rcStock, "B"},
        {rcPrice, "C"}, {rcDiscount, "E"}},
       {1, 4}},
      {"no discount marked: the net price", 1, 0, 1, 0, 3,
       {{rcSheet, "Preise"}, {rcFromRow, "2"}, {rcToRow, "2"}, {rcDescription1, "A"}, {rcStock, "B"},
        {rcPrice, "D"}},
       {1, 3}},
  };
  for (const TRangeRuleCase& c : cases) {
    // Redefining the columns resets the grid, so each case starts from one empty rule row and
    // fills row 1.
    DefineRuleGridColumns(grid);
    const TRangeRule made = AddRuleForRange(workbook.Texts(), c.Sheet, c.Top, c.Bottom, c.Left, c.Right, grid);
    EXPECT_EQ(made.HeaderRow, c.Made.HeaderRow) << c.Name;
    EXPECT_EQ(made.Columns, c.Made.Columns) << c.Name;
    ASSERT_EQ(grid.RowCount(), 2) << c.Name;
    std::vector<std::string> marked;
    // The note lists every marked column letter from Left to Right, whether or not a header was
    // found for it.
    for (int32_t column = c.Left; column <= c.Right; ++column) marked.push_back(ExcelColumnName(column));
    EXPECT_EQ(Cell(rcIntern, 1), MarkedColumnsNote(marked)) << c.Name;
    // Every rule column from sheet up to intern is checked, so a column the case does not list
    // must stay empty.
    for (int column = rcSheet; column < rcIntern; ++column) {
      const auto ruleColumn = static_cast<TRuleColumn>(column);
      const auto expected = c.Cells.find(ruleColumn);
      EXPECT_EQ(Cell(ruleColumn, 1), expected == c.Cells.end() ? "" : expected->second)
          << c.Name << ": " << RuleFieldName(ruleColumn);
    }
  }
}

TEST_F(RangeRule, GoesIntoTheLastRowOnlyWhenItIsEmpty) {
  AddRuleForRange(workbook.Texts(), 0, 2, 5, 0, 6, grid);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Row(), 1);
  AddRuleForRange(workbook.Texts(), 1, 0, 1, 0, 4, grid);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(Cell(rcSheet, 1), "Angebot");
  EXPECT_EQ(Cell(rcSheet, 2), "Preise");

  AppendRule(grid);
  grid.SetCurrent(1, 1);
  // The rule goes into the empty last row 3 even though row 1 is current, and that row becomes
  // current.
  AddRuleForRange(workbook.Texts(), 0, 4, 6, 0, 6, grid);
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(Cell(rcFromRow, 3), "5");

  // A last row holding only ignore words is no empty row.
  AppendRule(grid);
  grid.SetCell(grid.IndexOfField(RuleFieldName(rcIgnoreWords)), 4, "Summe");
  AddRuleForRange(workbook.Texts(), 0, 2, 5, 0, 6, grid);
  // Row 4 is not empty, so a new row 5 is appended and row 4 keeps its words.
  ASSERT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Row(), 5);
  EXPECT_EQ(Cell(rcIgnoreWords, 4), "Summe");
  EXPECT_EQ(Cell(rcSheet, 4), "");
  EXPECT_EQ(Cell(rcSheet, 5), "Angebot");
}

TEST(RangeRuleNotice, SaysWhereTheColumnsCameFromOrThatNoneWereFound) {
  // The wording is singular for one column. An empty result (no header found) asks for the columns
  // to be entered instead.
  EXPECT_EQ(RangeRuleNotice({3, 6}), Ansi("Regel übernommen: 6 Spalten nach den Spaltenköpfen in Zeile 3."));
  EXPECT_EQ(RangeRuleNotice({12, 1}), Ansi("Regel übernommen: 1 Spalte nach den Spaltenköpfen in Zeile 12."));
  EXPECT_EQ(RangeRuleNotice({}),
            Ansi("In der Markierung wurden keine Spaltenköpfe erkannt; tragen Sie die Spalten der Regel ein."));
}

TEST(RuleEditorHelp, ChosenByColumnWithoutRegardToCase) {
  // The help is chosen by field name in any letter case. Only the column source help has the note
  // appended.
  EXPECT_EQ(RuleEditorHelp("za", "x"), "Geben Sie <b>Start- b.z.w. End-Zeile</b> ein.");
  EXPECT_EQ(RuleEditorHelp("ZE", "x"), "Geben Sie <b>Start- b.z.w. End-Zeile</b> ein.");
  EXPECT_EQ(RuleEditorHelp("ColCond", "x"),
            Ansi("Geben Sie einen durch Komma getrennten Text ein. Erscheint eines der Wörter in der Spalte "
                 "Bezeichnung1, wird die Zeile ignoriert."));
  EXPECT_EQ(RuleEditorHelp("colbz1", "<br>note"),
            Ansi("Geben Sie als Spaltenquelle die jeweiligen Spaltenköpfe aus Excel ein. Sie dürfen mehrere "
                 "Spalten, durch Komma getrennt angeben. <b>Leerzeichen</b> zwischen den Angaben sind <b>nicht "
                 "erlaubt</b>. Feste Werte müssen in Klammern stehen (Beispiel:  A( m³) ). <br>note"));
}

TEST(RuleTextWithoutBreaks, RemovesEveryCrLfOnly) {
  // Only CR LF pairs are removed. A lone LF or CR stays.
  EXPECT_EQ(RuleTextWithoutBreaks("A,\r\nB\r\n"), "A,B");
  EXPECT_EQ(RuleTextWithoutBreaks("A\nB\rC"), "A\nB\rC");
  EXPECT_EQ(RuleTextWithoutBreaks(""), "");
}

}  // namespace
}  // namespace sp
