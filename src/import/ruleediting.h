// The rule grid's editing commands, as the import form runs them, on the
// grid's data side: the marked cell range and its paste, the help label's
// row commands and the rule editor box's help texts. The form only maps
// mouse, keys and links onto these. Owner thread only; raises nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sp {

class TDataGridData;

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
// "NEW": an empty row at the end, made current.
void AppendRule(TDataGridData& ruleGrid);
// "DEL": the current row goes; the only row is emptied instead.
void DeleteCurrentRule(TDataGridData& ruleGrid);

// The confirmed text of the rule editor box as it goes into the cell: every
// CR LF removed.
std::string RuleTextWithoutBreaks(std::string_view text);

}  // namespace sp
