// What the import session asks of the import form beyond the frame's
// TCalcView. The form implements it; tests implement it with a recorder.
// Every call comes on the owner thread.
#pragma once

#include <string>
#include <vector>

namespace sp {

class TDataGridData;

class TImportView {
 public:
  virtual ~TImportView() = default;
  // The data side of the rule grid DG.
  virtual TDataGridData& RuleGrid() = 0;
  // The selection box "Datei:" over the note's linked workbooks, as the
  // display list shows them: the chosen position, or -1 when cancelled.
  virtual int ChooseLinkedWorkbook(const std::vector<std::string>& displayList) = 0;
  // Lets the events that are waiting run once.
  virtual void ProcessPendingEvents() = 0;
  // The session's workbook was replaced by the one it opened: show its
  // sheets. Called before anything else can run, since whatever showed the
  // workbook before points into texts that are gone.
  virtual void ShowOpenedWorkbook() = 0;
  // The rule grid holds the rules the opened workbook got: they count as
  // unchanged from here on.
  virtual void ShowLoadedRules() = 0;
  // Shows `notice` (Windows-1252, one line; empty: none) with the rule
  // grid's help text: where the rules came from, what was adapted.
  virtual void ShowRulesNotice(const std::string& notice) = 0;
  // A modal yes/no question; true for yes.
  virtual bool Confirm(const std::string& question) = 0;
};

}  // namespace sp
