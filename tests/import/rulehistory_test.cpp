// The rule grid's history: steps back, the unchanged state, the bound.
#include "import/rulehistory.h"

#include <gtest/gtest.h>

#include "datagrid/griddata.h"
#include "import/rulegrid.h"

namespace sp {
namespace {

class RuleHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefineRuleGridColumns(grid);
    // Second lines are turned on before Reset records the starting state, and the first test sets
    // one.
    grid.UseSecondLine = true;
    history.Reset(grid);
  }
  void Set(const char* field, int row, const std::string& text) { grid.SetCell(grid.IndexOfField(field), row, text); }
  const std::string& Get(const char* field, int row) const { return grid.Cell(grid.IndexOfField(field), row); }

  TDataGridData grid;
  TRuleGridHistory history;
};

TEST_F(RuleHistoryTest, UndoGoesBackStepByStepToTheStart) {
  Set("sheet", 1, "Angebot");
  history.Note(grid);
  grid.AppendRow();
  Set("colbz1", 2, "D");
  grid.SetSecondLine(2, "@@HEADERS 1@@");
  history.Note(grid);
  history.Note(grid);  // nothing new: no step

  // Each undo returns to the state at the previous Note. The third undo finds the Reset state and
  // fails.
  ASSERT_TRUE(history.Undo(grid));
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(Get("sheet", 1), "Angebot");
  ASSERT_TRUE(history.Undo(grid));
  EXPECT_EQ(Get("sheet", 1), "");
  EXPECT_FALSE(history.Undo(grid));
}

TEST_F(RuleHistoryTest, ChangedComparesWithTheLastLoadedState) {
  // Changed compares with the state from Reset or MarkUnchanged, not with the undo steps, so a
  // value typed back counts as unchanged.
  EXPECT_FALSE(history.Changed(grid));
  Set("za", 1, "5");
  EXPECT_TRUE(history.Changed(grid));
  history.MarkUnchanged(grid);  // e.g. the rules a workbook brought
  EXPECT_FALSE(history.Changed(grid));
  Set("za", 1, "6");
  EXPECT_TRUE(history.Changed(grid));
  Set("za", 1, "5");  // typed back by hand
  EXPECT_FALSE(history.Changed(grid));
  // Undoing past the loaded rules is a change again.
  history.Note(grid);
  ASSERT_TRUE(history.Undo(grid));
  EXPECT_EQ(Get("za", 1), "");
  EXPECT_TRUE(history.Changed(grid));
}

TEST_F(RuleHistoryTest, KeepsOnlyTheNewestSteps) {
  // With kMaxSteps+5 notes only the newest kMaxSteps are kept. Undoing from step kMaxSteps+5
  // kMaxSteps times ends at step 5, and the older steps and the start are gone.
  for (size_t step = 1; step <= TRuleGridHistory::kMaxSteps + 5; ++step) {
    Set("za", 1, std::to_string(step));
    history.Note(grid);
  }
  size_t undone = 0;
  while (history.Undo(grid)) ++undone;
  EXPECT_EQ(undone, TRuleGridHistory::kMaxSteps);
  EXPECT_EQ(Get("za", 1), "5");
}

}  // namespace
}  // namespace sp
