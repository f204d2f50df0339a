/*
 * Records snapshots of the rule grid for undo and change checks. StateOf copies the rules and
 * second lines. Note pushes the previous snapshot only when the grid differs from it, and Undo
 * writes the last pushed snapshot back into the grid.
 */
#include "import/rulehistory.h"

#include <algorithm>

#include "datagrid/griddata.h"
#include "import/rulegrid.h"

namespace sp {

TRuleGridHistory::TState TRuleGridHistory::StateOf(const TDataGridData& grid) {
  TState state;
  state.Rules = RulesFromGrid(grid);
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
    state.SecondLines.push_back(grid.Cell(-2, row));
  return state;
}

void TRuleGridHistory::Reset(const TDataGridData& grid) {
  steps_.clear();
  current_ = StateOf(grid);
  unchanged_ = current_;
}

void TRuleGridHistory::Note(const TDataGridData& grid) {
  TState state = StateOf(grid);
  if (state == current_) return;
  if (steps_.size() == kMaxSteps) steps_.erase(steps_.begin());
  steps_.push_back(std::move(current_));
  current_ = std::move(state);
}

void TRuleGridHistory::MarkUnchanged(const TDataGridData& grid) {
  // Noting first turns a pending change into an undoable step before the state is marked
  // unchanged.
  Note(grid);
  unchanged_ = current_;
}

bool TRuleGridHistory::Undo(TDataGridData& grid) {
  if (steps_.empty()) return false;
  // The position is taken before the rows are replaced, since the restored state may have fewer
  // rows; the row is then clamped to the last one.
  const int col = grid.Col(), row = grid.Row();
  current_ = std::move(steps_.back());
  steps_.pop_back();
  RulesToGrid(current_.Rules, grid);
  for (size_t index = 0; index < current_.SecondLines.size(); ++index)
    grid.SetSecondLine(grid.FixedRows() + static_cast<int>(index), current_.SecondLines[index]);
  grid.SetCurrent(col, std::min(row, grid.RowCount() - 1));
  return true;
}

}  // namespace sp
