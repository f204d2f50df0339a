// TFFunction1: the import form, the module's main window. On the frame's
// forms (window settings, positions "DAZIRAZAORT", the order's life) it
// shows the workbook preview, one tab per sheet, and the rule grid DG, and
// runs "Übernehmen" through its core TImportSession. Its own positions are
// kept under "_DAZIRAZAORTDLL", as is the open dialog's folder.
//
// "Prüfen" (F5) runs the transfer without writing anything and shows its
// lines and report on the tab "Ergebnis" (TabSheet3, added on the first
// check); a double-click on a report row shows its source cell in the
// preview. The preview tints the cells and rows each rule reads, updated
// whenever a rule cell changes and when a workbook opens; the legend above
// the sheet tabs names the rules in their colours.
//
// On the tab "Ergebnis" a line can be given its article ("Artikel
// zuordnen": the article search, TArticlePicker) or lose the pairing it had
// ("Zuordnung entfernen"); the pairing is kept for the workbook's layout
// beside the rules store at once, and the check runs again so the line shows
// as found.
//
// "Vorschlagen" (F6) replaces the rules with those proposed from the open
// workbook's column headers, asking first when the grid holds rules; a line
// below the rule grid's help text says where the rules came from (stored,
// adapted, proposed) or why stored ones were refused. Nothing is stored
// before "Übernehmen".
//
// "Zahlen wie formatiert" (cbFormatted, kept in the user settings) shows the
// previews and hands the transfer the numbers as their cells' formats show
// them; toggling it re-makes the previews of the open workbook. Beside it
// "Zahlen lesbar machen" (cbNumbers, kept in the user settings, off unless
// set) has the transfer write quantities, prices and discounts in the
// regional number form where their meaning is certain.
//
// Opening a workbook and the transfer show their progress in the bottom
// panel once they take longer than half a second (support/ui/workprogress.h).
//
// The window opens on the sheet tab with a hint line; a workbook opened with
// stored rules shows the rule tab, one without them the sheet tab, where a
// marked range becomes a rule with its columns ("Als Regel übernehmen", a
// button and the sheet's context menu). The menu button at the top right
// lists the form's commands.
//
// No work is lost: an open that fails keeps the workbook, the rules and the
// caption that were there and says what happened; Esc, "Abbrechen", the
// window's close button and opening another workbook ask once when the
// rules differ from those last loaded, proposed or stored; Ctrl+Z undoes
// changes to the rule grid step by step (import/rulehistory.h); "Zeile
// löschen" asks before it empties the only rule. Closing by "Übernehmen" or
// by the host asks nothing.
//
// Keys reach the form before its controls: Esc closes, F3 runs
// "Übernehmen", F5 "Prüfen", F6 "Vorschlagen", Ctrl+Z undoes. In DG,
// outside the "sheet" column and without Ctrl or Alt, Delete empties the
// cell, F2 and Ctrl+Enter open the rule editor box, and any key but the
// navigation and function keys opens it with that key typed (Shift too, so
// a column letter arrives as typed); the in-place editors of those columns
// are read-only.
// GUI thread only.
#pragma once

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSizeGrip>
#include <QTabWidget>
#include <QToolButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datagrid/ui/datagrid.h"
#include "frame/ui/calcforms.h"
#include "import/importsession.h"
#include "import/importview.h"
#include "import/ruleediting.h"
#include "import/rulehistory.h"
#include "import/ui/resultview.h"
#include "import/ui/sheetview.h"
#include "support/ui/htmllabel.h"
#include "support/ui/workprogress.h"

namespace sp {

class TFFunction1 : public TCalcBasisPipeClass, public TImportView {
  Q_OBJECT
 public:
  explicit TFFunction1(const TModuleArguments& arguments, QWidget* parent = nullptr);
  ~TFFunction1() override;

  std::string SettingsName() const override { return "DAZIRAZAORT"; }
  TImportSession& ImportSession() { return static_cast<TImportSession&>(Session()); }

  // The last range marked with the mouse in a sheet preview.
  TMarkedRange Marked;

  // "Prüfen": the transfer's lines and report on the tab "Ergebnis".
  void fcheckClick();
  // A link of the rule help ("NEW", "DEL", "PASTE").
  void HTMLabel3AnchorClick(const std::string& target);
  // The sheet grid on the tab at `index` of the sheet tabs, or nullptr.
  TSheetGrid* SheetGrid(int index) const;

  // Opens the session's WorkbookFileName with its rules; raises what opening
  // raises, with the sheets shown as they were.
  void OpenWorkbook();

  // TImportView.
  TDataGridData& RuleGrid() override { return ruleGrid_->Data(); }
  int ChooseLinkedWorkbook(const std::vector<std::string>& displayList) override;
  void ProcessPendingEvents() override;
  void ShowOpenedWorkbook() override;
  void ShowLoadedRules() override;
  void ShowRulesNotice(const std::string& notice) override;
  bool Confirm(const std::string& question) override;

 protected:
  void FormCloseQuery() override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class TKeyPreview;

  void fopenClick();
  void fcaClick();
  void fproposeClick();
  void fca_abortClick();
  // Ctrl+Z: the rule grid as it was before its last change.
  void UndoRuleChange();
  void cbFormattedToggled(bool on);
  void cbNumbersToggled(bool on);
  // The marked range of a sheet grid becomes Marked.
  void RememberMarkedRange(TSheetGrid& grid);
  // The rules' marks on every sheet grid and the legend, from the rule grid.
  void UpdateRuleMarks();
  // The source cell of a report entry about rows: its sheet's tab, the cell
  // made current.
  void ShowSourceCell(const TReportEntry& entry);
  // "Artikel zuordnen" and "Zuordnung entfernen" for a line of the result.
  void PairResultLine(const TDataLineStack& line);
  void UnpairResultLine(const TDataLineStack& line);

  void BuildLayout();
  void WireRuleGrid();
  void BuildResultTab();
  // The rule grid's columns fill its width from the first time it shows.
  void FitRuleGridOnFirstShow();
  void ShowEmptyPreview();
  void ClearSheetTabs();
  // One preview tab per sheet of the open workbook; `widths`: the column
  // widths the user dragged, by sheet (DraggedWidths of the views before).
  void ShowSheetPreviews(const std::vector<std::map<int, int>>& widths);
  std::vector<std::map<int, int>> DraggedWidths() const;
  // "Als Regel übernehmen": the marked range becomes a rule with the
  // columns its header names.
  void MakeRuleFromRange(TSheetGrid& grid);
  // The form's own keys; true when taken.
  bool FormKeyDown(QKeyEvent* event);
  // The rule grid's keys outside the "sheet" column; true when taken.
  bool RuleGridKeyDown(QKeyEvent* event);
  // The rule editor box on the rule grid's current cell.
  void EditRuleCell(char16_t typed);
  // A change of the rule grid becomes an undo step once the event that made
  // it is done, so one command is one step.
  void RuleGridChanged();
  void NoteRuleChange();
  // True when the rules are unchanged or the user agrees to lose them.
  bool MayDiscardRules(const char* utf8Question);
  void CloseAskingFirst();
  // The tab and hint that fit where the rules came from.
  void ShowStartingTab();
  QToolButton* CommandMenuButton(QWidget* parent);

  // Components, top to bottom; each carries the system's component name as
  // its object name, by which tests and tools find it.
  QWidget* topPanel_;            // "PanelTop"
  QPushButton* openButton_;      // "fopen"
  TSBHTM* introLabel_;           // "HTMLabel1"
  QToolButton* commandMenu_;     // "Image1": the menu of the form's commands
  QTabWidget* stepTabs_;         // "PageControl2"
  QWidget* sheetPage_;           // "TabSheet1", "Inhalt XLS-Datei"
  QLabel* sheetHint_;            // "SheetHint": what to do on this tab; hidden while rules are stored
  QPushButton* makeRuleButton_;  // "fmakerule": "Als Regel übernehmen" for the marked range
  QLabel* ruleLegend_;           // "RuleLegend": hidden while no rule marks a sheet
  QTabWidget* sheetTabs_;        // "PageControl1"
  QWidget* rulePage_;            // "TabSheet2", "Datenübernahme"
  TSBHTM* ruleHelp_;             // "HTMLabel3"
  QCheckBox* formattedBox_;      // "cbFormatted", "Zahlen wie formatiert"
  QCheckBox* readableBox_;       // "cbNumbers", "Zahlen lesbar machen"
  TDataGrid* ruleGrid_;          // "DG"
  TResultPage* resultPage_;      // "TabSheet3", "Ergebnis"
  QWidget* bottomPanel_;         // "PanelBottom"
  QProgressBar* progressBar_;    // "Progress": hidden while nothing long runs
  QPushButton* cancelButton_;    // "fca_abort"
  QPushButton* proposeButton_;   // "fpropose"
  QPushButton* checkButton_;     // "fcheck"
  QPushButton* transferButton_;  // "fca"
  QSizeGrip* sizeGrip_;          // "SizeGrip"
  QFileDialog* openDialog_;      // "Dialog"

  std::unique_ptr<TKeyPreview> keyPreview_;
  std::unique_ptr<TWorkProgress> workProgress_;
  TRuleGridHistory ruleHistory_;
  bool ruleChangePending_ = false;
};

}  // namespace sp
