// The rule grid's editing commands on its data side: the marked range and its
// paste, the row commands and the rule editor box's texts.
#include "import/ruleediting.h"

#include <gtest/gtest.h>

#include "datagrid/griddata.h"
#include "import/importrules.h"
#include "import/rulegrid.h"
#include "support/text1252.h"

namespace sp {
namespace {

constexpr const char* kNoteStart = "<br>Folgende Spalten wurden zuletzt markiert:<br><b>";

std::vector<std::string> ColumnNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(std::string(1, static_cast<char>('A' + i)));
  return names;
}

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
  const std::string& Cell(TRuleColumn column, int row) const {
    return grid.Cell(grid.IndexOfField(RuleFieldName(column)), row);
  }
  TDataGridData grid;
  TMarkedRange marked{"Tabelle1", "3", "7", "<br>note"};
};

TEST_F(RuleGridCommands, PasteWithoutMarkingChangesNothing) {
  TMarkedRange none;
  none.ColumnsNote = "x";
  EXPECT_FALSE(PasteMarkedRange(none, grid));
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(Cell(rcIntern, 1), "");
}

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
  grid.SetCell(2, 1, "5");
  DeleteCurrentRule(grid);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(2, 1), "");
  AppendRule(grid);
  grid.SetCell(2, 1, "1");
  grid.SetCell(2, 2, "2");
  grid.SetCurrent(2, 1);
  DeleteCurrentRule(grid);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(2, 1), "2");
}

TEST(RuleEditorHelp, ChosenByColumnWithoutRegardToCase) {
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
  EXPECT_EQ(RuleTextWithoutBreaks("A,\r\nB\r\n"), "A,B");
  EXPECT_EQ(RuleTextWithoutBreaks("A\nB\rC"), "A\nB\rC");
  EXPECT_EQ(RuleTextWithoutBreaks(""), "");
}

}  // namespace
}  // namespace sp
