// The rule grid's editing commands, as the import form runs them, on the
// grid's data side: the marked cell range and its paste, the help label's
// row commands and the rule editor box's help texts. The form only maps
// mouse, keys and links onto these. Owner thread only; raises nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

class TDataGridData;
class TSheetTexts;

// What "Zell-Bereich einfügen" shows when no range is marked.
inline constexpr std::string_view kNothingMarked =
    "Markieren Sie vorher mit der <b>Maus einen Zellbereich</b>.";

// The range last marked with the mouse in a sheet preview. An empty Sheet
// means nothing is marked (since the form was created or a file was chosen).
struct TMarkedRange {
  std::string Sheet;
  std::string FirstRow;  // Excel row numbers as decimal text
  std::string LastRow;
  std::string ColumnsNote;  // HTML list of the marked columns, see below
};

// The marked-columns note for the column names of a selection, left to
// right: "<br>Folgende Spalten wurden zuletzt markiert:<br><b>" and a link
// plus two blanks per column, the second-to-last of more than 20 being ".. ".
std::string MarkedColumnsNote(const std::vector<std::string>& columnNames);

// "PASTE": writes the marked range into the last row of the rule grid (a new
// one unless the first row's sheet is empty) and forgets the columns note.
// False, with nothing changed, when nothing is marked.
bool PasteMarkedRange(TMarkedRange& marked, TDataGridData& ruleGrid);
// What "Als Regel übernehmen" made of a marked range.
struct TRangeRule {
  int32_t HeaderRow = 0;  // Excel number of the header the columns come from; 0 for none
  int Columns = 0;        // source columns filled from it
};

// "Als Regel übernehmen": a rule for the cells `top`..`bottom`,
// `left`..`right` (0-based, inclusive) of `sheet`. When the first marked
// row, else the row just above the range, is a table header within the
// marked columns as the proposal reads one (tabledetect.h HeaderInColumns)
// and a marked row lies below it, the rule reads the rows below the header
// to the last marked row and takes each recognised column as its source
// column (colpos .. colrab). Otherwise it reads the marked rows and names
// no column. Either way it names the sheet by caption, rows as Excel row
// numbers, and keeps the marked columns' note (MarkedColumnsNote). The rule
// goes into the last row when that row holds no text (the row marker
// aside), else into a new row at the end, and that row is made current.
// REQUIRES: 0 <= sheet < texts.SheetCount(), top <= bottom, left <= right,
// all >= 0; the grid has the rule grid's columns (rulegrid.h).
TRangeRule AddRuleForRange(const TSheetTexts& texts, int32_t sheet, int32_t top, int32_t bottom, int32_t left,
                           int32_t right, TDataGridData& ruleGrid);
// The one line the window shows about it.
std::string RangeRuleNotice(const TRangeRule& made);

// "NEW": an empty row at the end, made current.
void AppendRule(TDataGridData& ruleGrid);
// "DEL": the current row goes; the only row is emptied instead.
void DeleteCurrentRule(TDataGridData& ruleGrid);

// The confirmed text of the rule editor box as it goes into the cell: every
// CR LF removed.
std::string RuleTextWithoutBreaks(std::string_view text);

}  // namespace sp
