// The rule grid DG: its 17 columns and grid settings, and the conversion of
// its data rows to rule records and back. The windows layer shows the grid;
// everything it holds is defined here so that it can be tested without one.
// Not thread-safe: the grid's owner thread only. Raises nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datagrid/griddata.h"
#include "import/importrules.h"

namespace sp {

// Gives `grid` exactly the rule grid's columns (field names, titles,
// formats, edit masks, numbers, alignment, widths, hidden columns, fonts,
// limited-to-list flags) and settings (one fixed row and column, append,
// insert and delete row, row moving, no minimum row count, row height 19,
// no second line) and leaves it with one empty data row, column 1 current.
void DefineRuleGridColumns(TDataGridData& grid);

// The column's title in the grid ("Bez1", "Zeile ab", ...); empty for the
// columns without one.
std::string_view RuleColumnTitle(TRuleColumn column);

// One rule per data row, empty rows included, in grid order. Columns are
// found by field name without regard to letter case; a column the grid
// lacks reads as empty text.
std::vector<TImportRule> RulesFromGrid(const TDataGridData& grid);

// Replaces the grid's data rows with one row per rule (one empty row when
// there is none), as one bulk update that ends in column 1, row 1.
void RulesToGrid(const std::vector<TImportRule>& rules, TDataGridData& grid);

// The help text the rule editor box shows for a cell of the column named
// `fieldName` (compared without regard to letter case): the row numbers, the
// ignore words, or the source columns followed by the row's "intern" note.
std::string RuleEditorHelp(std::string_view fieldName, std::string_view internNote);

}  // namespace sp
