// The rule grid's contents over time, for the import form: the steps Ctrl+Z
// goes back through, and whether the rules differ from those last loaded,
// proposed or stored (closing or opening another workbook then asks first).
//
// A state is the grid's data rows: every rule cell and each row's second
// line (the header texts a stored rule carries). The history compares
// states, not edits, so a change made and undone by hand counts as none.
// Holds at most kMaxSteps steps; the oldest go first. Owner thread only;
// raises nothing but allocation failures.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/importrules.h"

namespace sp {

class TDataGridData;

class TRuleGridHistory {
 public:
  static constexpr size_t kMaxSteps = 100;

  struct TState {
    std::vector<TImportRule> Rules;
    std::vector<std::string> SecondLines;
    bool operator==(const TState&) const = default;
  };

  // The grid's state now.
  static TState StateOf(const TDataGridData& grid);

  // Starts over: no steps, and the grid's state is the unchanged one.
  void Reset(const TDataGridData& grid);
  // Takes the grid's state after a change; a state that differs from the
  // last one noted becomes a step back to that one.
  void Note(const TDataGridData& grid);
  // As Note, and the grid's state becomes the unchanged one (rules loaded,
  // proposed or stored).
  void MarkUnchanged(const TDataGridData& grid);

  // Whether the grid differs from the unchanged state.
  bool Changed(const TDataGridData& grid) const { return StateOf(grid) != unchanged_; }
  bool CanUndo() const { return !steps_.empty(); }
  // Puts the state before the last step back into the grid, keeping its
  // current row where it still exists. False when there is no step.
  bool Undo(TDataGridData& grid);

 private:
  std::vector<TState> steps_;
  TState current_;
  TState unchanged_;
};

}  // namespace sp
