/*
 * The import form wraps an import session that the base class creates through the factory passed
 * in the constructor. The window has three parts: a top strip with the open button and command
 * menu, step tabs for the sheet previews, the rule grid and a result tab added later, and a bottom
 * strip with buttons and progress. Each change to the rule grid's model recolours the marks on the
 * sheet previews and queues one undo step, so a burst of signals becomes a single step. Key
 * presses reach FormKeyDown through an application-wide filter before the focused control sees
 * them. The rule grid's keys reach RuleGridKeyDown, which opens a separate cell editor rather than
 * typing in place. The two number options and the open dialog's folder persist through user-mode
 * settings.
 */
#include "import/ui/importwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <charconv>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "datamap/memtable.h"
#include "import/importrules.h"
#include "import/rulegrid.h"
#include "import/rulemarks.h"
#include "import/ruleproposal.h"
#include "import/transfer.h"
#include "import/ui/articlepicker.h"
#include "import/ui/failurebox.h"
#include "support/files.h"
#include "support/settings.h"
#include "support/text1252.h"
#include "support/ui/celleditor.h"
#include "support/ui/filedialog.h"
#include "support/ui/formbutton.h"
#include "support/ui/formfont.h"
#include "support/ui/formplacement.h"
#include "support/ui/messagebox.h"
#include "support/ui/qtext.h"
#include "workbook/cellreference.h"
#include "workbook/readerchoice.h"

namespace sp {

namespace {

constexpr int kMinimumWidth = 550;
constexpr int kMinimumHeight = 300;
// The size the form opens at before RestorePosition and RestoreFormPosition apply a stored one.
constexpr int kClientWidth = 789;
constexpr int kClientHeight = 355;
constexpr int kFontPoints = 9;
constexpr int kHelpFontPoints = 8;
constexpr int kTopPanelHeight = 41;
constexpr int kBottomPanelHeight = 34;

// These keys hold the open dialog's last folder and the two number checkboxes in the user-mode
// settings. kPositionsName names the stored window position.
constexpr const char* kInitialDirKey = "_DAZIRAZAORTDLL.InitialDir";
constexpr const char* kFormattedKey = "_DAZIRAZAORTDLL.Formatted";
constexpr const char* kReadableNumbersKey = "_DAZIRAZAORTDLL.ReadableNumbers";
constexpr const char* kPositionsName = "_DAZIRAZAORTDLL";

constexpr const char* kIntroText = "Diese Funktion importiert Auftrags-Daten<BR>aus Excel-Dateien.     ";
constexpr const char* kEmptyPreviewText =
    "Öffnen Sie eine Excel-Datei.<br>Gehen Sie dann auf den Reiter Datenübernahme.<br>Weisen Sie Bedingungen "
    "zu, oder ändern diese.<br>Anschließend auf <B>Übernehmen </B>gehen.<br>Wenn mit dem Ergebnis nicht "
    "zufrieden sind, wiederholen Sie den Vorgang.";
// The three links carry the targets DEL, NEW and PASTE, which HTMLabel3AnchorClick dispatches on.
// ShowRulesNotice also rebuilds the help from this text, with every notice added below it.
constexpr const char* kRuleHelpText =
    "Fügen Sie beliebig viele Bedingungen ein. Neue Zeile <B>Cursor nach unten</B>, Zeile löschen "
    "<B>Strg+Entf</B>. Die Bedienung ist analog Ordavi. Wenn keine Bezeichnung1 vorhanden, wird die "
    "Quellzeile grundsätzlich ignoriert.<BR> <B><A href=\"DEL\">Zeile löschen</A></B>  <B><A "
    "href=\"NEW\">Neue Zeile</A></B>  <B><A href=\"PASTE\">Zell-Bereich einfügen</A></B>.";
constexpr const char* kLinkPrompt = "<br>Hinterlegte <b>Datei</b> wählen:";
constexpr const char* kReplaceRulesQuestion =
    "Die vorhandenen Regeln durch einen Vorschlag aus den Spaltenköpfen ersetzen?";
constexpr const char* kNoWorkbookOpen = "Öffnen Sie vorher eine Excel-Datei.";
constexpr const char* kPairingNotSaved = "Die Zuordnung konnte nicht gespeichert werden.";
constexpr const char* kNothingPaired = "Für diese Position ist keine Zuordnung gespeichert.";
constexpr const char* kCloseQuestion = "Die geänderten Regeln gehen verloren. Trotzdem schließen?";
constexpr const char* kOpenQuestion = "Die geänderten Regeln gehen verloren. Trotzdem öffnen?";
constexpr const char* kDeleteOnlyRuleQuestion = "Die einzige Regel löschen?";
constexpr const char* kMarkHint =
    "Markieren Sie die Positionen samt Kopfzeile mit der Maus und wählen Sie <b>Als Regel übernehmen</b>.";
constexpr const char* kProposedHint =
    "Die vorgeschlagenen Regeln sind farbig markiert. Einen anderen Bereich markieren und <b>Als Regel "
    "übernehmen</b>, oder mit <b>Prüfen</b> kontrollieren.";

// Takes a UTF-8 literal through Ansi to the program's narrow text and then to a QString; every
// German literal reaches a widget this way.
QString Text(const char* utf8) { return ToQString(Ansi(utf8)); }

// Dark enough to read at 8 pt on the window's light background.
TSBHTM* GreyLabel(QWidget* parent, const char* utf8Html) {
  auto* label = new TSBHTM(parent);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, QColor(80, 80, 80));
  label->setPalette(colours);
  label->SetHTMLText(Ansi(utf8Html));
  return label;
}

// The fixed height keeps the top and bottom strips from growing when the window is resized, so
// only the step tabs take the extra space.
QWidget* Panel(QWidget* parent, const char* name, int height) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFixedHeight(height);
  return panel;
}

// The legend of the rule colours above the sheet tabs; hidden until a rule
// marks a sheet.
QLabel* RuleLegendLabel(QWidget* parent) {
  auto* legend = new QLabel(parent);
  legend->setObjectName(QStringLiteral("RuleLegend"));
  legend->setTextFormat(Qt::RichText);
  legend->hide();
  return legend;
}

// "Regel 1" ... on their colours, for the rules that mark a sheet.
QString RuleLegendText(const std::map<int32_t, int32_t>& slotsByRule) {
  // Each entry is a span tinted with RuleTint of its slot and labelled one-based. The map keeps
  // rules in ascending order, so {0:2, 3:0} gives "Regel 1" on slot 2's tint, then "Regel 4" on
  // slot 0's.
  QString text;
  for (const auto& [rule, slot] : slotsByRule) {
    text += QStringLiteral("<span style=\"background-color:%1\">&nbsp;Regel %2&nbsp;</span>&nbsp; ")
                .arg(RuleTint(slot).name())
                .arg(rule + 1);
  }
  return text;
}

// The sheet names' list is as wide as the longest, so none is cut.
void FitDropDownToItems(QComboBox& combo) {
  // Measures with the view's font, because the popup list shows the names, not the closed box.
  const QFontMetrics metrics(combo.view()->font());
  int widest = 0;
  for (int index = 0; index < combo.count(); ++index)
    widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(index)));
  // Adds both frame edges, room for a vertical scroll bar and 16 pixels of slack. A widest name of
  // 200 px with a 1 px frame and a 17 px scroll bar gives a minimum of 235.
  const int frame = 2 * combo.view()->frameWidth() + combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
  combo.view()->setMinimumWidth(widest + frame);
}

// A tab title shows "&" only when doubled.
QString TabTitle(const std::string& caption) { return ToQString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Whether any data row of the rule grid holds a text, the row marker aside.
bool HoldsRules(const TDataGridData& grid) {
  // Stops at the first cell with text. A grid with no data rows, or with rows that are blank after
  // the indicator column, gives false. That lets fproposeClick and the DEL link skip their
  // questions.
  for (const TImportRule& rule : RulesFromGrid(grid))
    for (int column = rcIndicator + 1; column < kRuleColumnCount; ++column)
      if (!rule.Cells[column].empty()) return true;
  return false;
}

// Matches the column by field name, ignoring letter case, not by index. A column the grid does not
// find counts as not the sheet column.
bool IsRuleSheetColumn(const TDataGridData& grid, int col) {
  const TColumn* column = grid.Columns().Find(col);
  return column && SameText(column->FieldName(), RuleFieldName(rcSheet));
}

// Keys the rule grid handles as usual in every column.
bool IsGridOwnKey(int key) {
  // RuleGridKeyDown leaves these to the grid instead of opening the editor. F2 falls in the F1–F12
  // range, but RuleGridKeyDown tests it before calling this. Delete is not listed and gets its own
  // handling there.
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return key >= Qt::Key_F1 && key <= Qt::Key_F12;
  }
}

}  // namespace

// The form's view of every key press in its window, before the control with
// the focus sees it.
class TFFunction1::TKeyPreview : public QObject {
 public:
  explicit TKeyPreview(TFFunction1& form) : form_(form) {}

 protected:
  // The filter sits on the whole application, so it sees key presses for every window. Only
  // presses in widgets whose top-level window is this form go on to FormKeyDown. A true result
  // from FormKeyDown consumes the key.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (static_cast<QWidget*>(watched)->window() != &form_) return false;
    return form_.FormKeyDown(static_cast<QKeyEvent*>(event));
  }

 private:
  // The form owns this filter through keyPreview_, and its destructor removes the filter from qApp
  // before the member goes.
  TFFunction1& form_;
};

// The base class builds the session from the factory given here, handing it this form.
// ImportSession() in the body depends on that.
TFFunction1::TFFunction1(const TModuleArguments& arguments, QWidget* parent)
    : TCalcBasisPipeClass(
          arguments,
          [this](TCalcView& view, THostChannel& host) { return std::make_unique<TImportSession>(view, *this, host); },
          parent),
      keyPreview_(std::make_unique<TKeyPreview>(*this)) {
  setObjectName(QStringLiteral("FFunction1"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kClientWidth, kClientHeight);
  setFont(TahomaFont(kFontPoints));
  BuildLayout();
  // Must come after BuildLayout, which creates progressBar_. The session keeps only the raw
  // pointer, which the destructor withdraws first.
  workProgress_ = std::make_unique<TWorkProgress>(progressBar_);
  ImportSession().SetProgress(workProgress_.get());
  WireRuleGrid();
  // Taken after WireRuleGrid, so the undo history starts from the grid with its columns defined.
  ruleHistory_.Reset(ruleGrid_->Data());
  // Installed application-wide so the form's keys reach FormKeyDown before whichever control has
  // the focus.
  qApp->installEventFilter(keyPreview_.get());
  RestorePosition();  // the stored size wins over the designed one
  RestoreFormPosition(this, ProgramFolder(), kPositionsName, -1, kPlaceCentre);
}

// Undoes the constructor's links in reverse order: the session's progress pointer, then the
// application filter, then the model signals, whose handler would touch sheet tabs and history.
// Finally it deletes the sheet pages.
TFFunction1::~TFFunction1() {
  ImportSession().SetProgress(nullptr);
  qApp->removeEventFilter(keyPreview_.get());
  disconnect(ruleGrid_->model(), nullptr, this, nullptr);
  ClearSheetTabs();
}

// Stacks three parts with no margins. The top and bottom panels have fixed heights, and the step
// tabs alone get stretch.
void TFFunction1::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  topPanel_ = Panel(this, "PanelTop", kTopPanelHeight);
  auto* top = new QHBoxLayout(topPanel_);
  top->setContentsMargins(4, 4, 4, 4);
  openButton_ = FormButton(topPanel_, "fopen", Text("Öffnen"));
  introLabel_ = GreyLabel(topPanel_, kIntroText);
  introLabel_->setObjectName(QStringLiteral("HTMLabel1"));
  commandMenu_ = CommandMenuButton(topPanel_);
  top->addWidget(openButton_);
  top->addWidget(introLabel_, 1);
  top->addWidget(commandMenu_);
  layout->addWidget(topPanel_);

  stepTabs_ = new QTabWidget(this);
  stepTabs_->setObjectName(QStringLiteral("PageControl2"));
  sheetPage_ = new QWidget(stepTabs_);
  sheetPage_->setObjectName(QStringLiteral("TabSheet1"));
  auto* preview = new QVBoxLayout(sheetPage_);
  preview->setContentsMargins(0, 0, 0, 0);
  sheetTabs_ = new QTabWidget(sheetPage_);
  sheetTabs_->setObjectName(QStringLiteral("PageControl1"));
  sheetHint_ = new QLabel(sheetPage_);
  sheetHint_->setObjectName(QStringLiteral("SheetHint"));
  sheetHint_->setTextFormat(Qt::RichText);
  sheetHint_->setWordWrap(true);
  sheetHint_->hide();
  // Stays disabled until ShowSheetPreviews has at least one sheet to show.
  makeRuleButton_ = FormButton(sheetPage_, "fmakerule", Text("Als &Regel übernehmen"));
  makeRuleButton_->setToolTip(
      Text("Den markierten Bereich samt Kopfzeile als Regel übernehmen (auch im Kontextmenü)"));
  makeRuleButton_->setEnabled(false);
  ruleLegend_ = RuleLegendLabel(sheetPage_);
  auto* steps = new QHBoxLayout;
  steps->setContentsMargins(4, 2, 4, 2);
  steps->addWidget(sheetHint_, 1);
  steps->addWidget(makeRuleButton_, 0, Qt::AlignTop | Qt::AlignRight);
  preview->addLayout(steps);
  preview->addWidget(ruleLegend_);
  preview->addWidget(sheetTabs_);
  stepTabs_->addTab(sheetPage_, Text("Inhalt XLS-Datei"));

  rulePage_ = new QWidget(stepTabs_);
  rulePage_->setObjectName(QStringLiteral("TabSheet2"));
  auto* rules = new QVBoxLayout(rulePage_);
  rules->setContentsMargins(0, 0, 0, 0);
  rules->setSpacing(0);
  ruleHelp_ = GreyLabel(rulePage_, kRuleHelpText);
  ruleHelp_->setObjectName(QStringLiteral("HTMLabel3"));
  ruleHelp_->setFont(TahomaFont(kHelpFontPoints));
  ruleHelp_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  ruleHelp_->setWordWrap(true);
  formattedBox_ = new QCheckBox(Text("Zahlen wie formatiert"), rulePage_);
  formattedBox_->setObjectName(QStringLiteral("cbFormatted"));
  // The stored setting goes to the workbook reader at once, before any file opens, so the first
  // preview already follows it.
  formattedBox_->setChecked(ReadUserModeInteger(kFormattedKey, 0, ProgramFolder()) != 0);
  ImportSession().Workbook().SetFormatted(formattedBox_->isChecked());
  readableBox_ = new QCheckBox(Text("Zahlen lesbar machen"), rulePage_);
  readableBox_->setObjectName(QStringLiteral("cbNumbers"));
  readableBox_->setToolTip(Text("Menge, Preis und Rabatt im Zahlenformat des Systems übernehmen, wo ihre Bedeutung "
                             "eindeutig ist (Dezimalpunkt, Tausendertrennzeichen, Währung, Einheit)"));
  readableBox_->setChecked(ReadUserModeInteger(kReadableNumbersKey, 0, ProgramFolder()) != 0);
  // Likewise, the session gets the stored readable-numbers choice before any check or transfer.
  ImportSession().SetReadableNumbers(readableBox_->isChecked());
  ruleGrid_ = new TDataGrid(rulePage_);
  ruleGrid_->setObjectName(QStringLiteral("DG"));
  auto* options = new QHBoxLayout;
  options->addWidget(formattedBox_);
  options->addWidget(readableBox_);
  options->addStretch(1);
  rules->addWidget(ruleHelp_);
  rules->addLayout(options);
  rules->addWidget(ruleGrid_, 1);
  stepTabs_->addTab(rulePage_, Text("Datenübernahme"));
  stepTabs_->setCurrentWidget(sheetPage_);
  layout->addWidget(stepTabs_, 1);

  bottomPanel_ = Panel(this, "PanelBottom", kBottomPanelHeight);
  auto* bottom = new QHBoxLayout(bottomPanel_);
  bottom->setContentsMargins(4, 4, 4, 0);
  cancelButton_ = FormButton(bottomPanel_, "fca_abort", Text("&Abbrechen"));
  proposeButton_ = FormButton(bottomPanel_, "fpropose", Text("&Vorschlagen"));
  proposeButton_->setToolTip(Text("Regeln aus den Spaltenköpfen vorschlagen (F6)"));
  checkButton_ = FormButton(bottomPanel_, "fcheck", Text("&Prüfen"));
  checkButton_->setToolTip(QStringLiteral("F5"));
  transferButton_ = FormButton(bottomPanel_, "fca", Text("&Übernehmen"));
  transferButton_->setToolTip(QStringLiteral("F3"));
  sizeGrip_ = new QSizeGrip(bottomPanel_);
  sizeGrip_->setObjectName(QStringLiteral("SizeGrip"));
  progressBar_ = new QProgressBar(bottomPanel_);
  progressBar_->setObjectName(QStringLiteral("Progress"));
  bottom->addWidget(progressBar_, 1);
  bottom->addStretch(1);
  bottom->addWidget(cancelButton_);
  bottom->addWidget(proposeButton_);
  bottom->addWidget(checkButton_);
  bottom->addWidget(transferButton_);
  bottom->addWidget(sizeGrip_, 0, Qt::AlignBottom | Qt::AlignRight);
  layout->addWidget(bottomPanel_);

  openDialog_ = NewFileDialog(this, QFileDialog::AcceptOpen, Text("Öffnen"));
  openDialog_->setObjectName(QStringLiteral("Dialog"));
  // Qt's own dialog compares name filters without regard to letter case, so
  // "Liste.xls" shows as well as "LISTE.XLS".
  openDialog_->setNameFilters(
      {QStringLiteral("Tabellen (*.xls *.xlsx *.xlsm *.ods *.csv)"), QStringLiteral("Excel (*.XLS)")});
  openDialog_->setDefaultSuffix(QStringLiteral("XLS"));

  // The sheet tabs start with a placeholder page. ClearSheetTabs removes it like any sheet page
  // when a workbook shows.
  ShowEmptyPreview();
  // The result page is built here but stays out of the step tabs until fcheckClick adds it.
  BuildResultTab();

  connect(openButton_, &QPushButton::clicked, this, &TFFunction1::fopenClick);
  // Acts on the visible sheet. SheetGrid gives null for the placeholder page, so a click before a
  // workbook shows does nothing.
  connect(makeRuleButton_, &QPushButton::clicked, this, [this] {
    if (TSheetGrid* grid = SheetGrid(sheetTabs_->currentIndex())) grid->MakeRuleFromMarking();
  });
  connect(transferButton_, &QPushButton::clicked, this, &TFFunction1::fcaClick);
  connect(checkButton_, &QPushButton::clicked, this, &TFFunction1::fcheckClick);
  connect(proposeButton_, &QPushButton::clicked, this, &TFFunction1::fproposeClick);
  connect(cancelButton_, &QPushButton::clicked, this, &TFFunction1::fca_abortClick);
  connect(formattedBox_, &QCheckBox::toggled, this, &TFFunction1::cbFormattedToggled);
  connect(readableBox_, &QCheckBox::toggled, this, &TFFunction1::cbNumbersToggled);
  ruleHelp_->OnAnchorClick = [this](const std::string& target) { HTMLabel3AnchorClick(target); };
}

QToolButton* TFFunction1::CommandMenuButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("Image1"));
  button->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  button->setIconSize(QSize(24, 24));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip(Text("Befehle"));
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  menu->setObjectName(QStringLiteral("CommandMenu"));
  // Each entry gets a German label, a shortcut shown in the menu and a slot. The slots are the
  // ones the bottom buttons and FormKeyDown also call. "Öffnen …" gets an empty sequence and so
  // has no key.
  const auto add = [menu](const char* utf8, const QKeySequence& keys, auto slot) {
    QAction* action = menu->addAction(Text(utf8));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);  // the form's own keys handle them
    QObject::connect(action, &QAction::triggered, slot);
  };
  add("Öffnen …", {}, [this] { fopenClick(); });
  add("Regeln vorschlagen", QKeySequence(Qt::Key_F6), [this] { fproposeClick(); });
  add("Prüfen", QKeySequence(Qt::Key_F5), [this] { fcheckClick(); });
  add("Übernehmen", QKeySequence(Qt::Key_F3), [this] { fcaClick(); });
  menu->addSeparator();
  // Uses the platform's standard undo sequence. FormKeyDown recognises the same sequence through
  // matches().
  add("Letzte Änderung der Regeln rückgängig", QKeySequence::Undo, [this] { UndoRuleChange(); });
  menu->addSeparator();
  // Escape and this entry both go through CloseAskingFirst, which asks only when the rules
  // changed.
  add("Abbrechen", QKeySequence(Qt::Key_Escape), [this] { CloseAskingFirst(); });
  button->setMenu(menu);
  return button;
}

// The tab joins the step tabs on the first check.
void TFFunction1::BuildResultTab() {
  resultPage_ = new TResultPage(stepTabs_);
  resultPage_->setObjectName(QStringLiteral("TabSheet3"));
  resultPage_->hide();
  // Jumping to a source cell switches to the sheet page. Pairing and unpairing a line re-run the
  // check so the result shows the change.
  resultPage_->OnSourceRows = [this](const TReportEntry& entry) { ShowSourceCell(entry); };
  resultPage_->OnPairLine = [this](const TDataLineStack& line) { PairResultLine(line); };
  resultPage_->OnUnpairLine = [this](const TDataLineStack& line) { UnpairResultLine(line); };
}

void TFFunction1::WireRuleGrid() {
  TDataGridData& grid = ruleGrid_->Data();
  DefineRuleGridColumns(grid);
  // Until the rule tab first shows, its page has a provisional size; a fit
  // to that would squeeze the columns to their minimum for good.
  grid.Loading();
  // Every column except the sheet column gets a read-only in-place editor, so text changes only
  // through EditRuleCell's separate editor. The sheet column keeps its combo, whose list is
  // widened to the longest sheet name. Each editor widget also reports to eventFilter, so its key
  // presses reach RuleGridKeyDown.
  ruleGrid_->OnEditorPrepared = [this](TInplaceEditControl& editor, TColumn& column, int, int) {
    if (!SameText(column.FieldName(), RuleFieldName(rcSheet))) editor.SetReadOnly(true);
    if (auto* sheets = qobject_cast<QComboBox*>(editor.Widget())) FitDropDownToItems(*sheets);
    editor.Widget()->installEventFilter(this);
  };
  // When the grid asks for an external editor, EditRuleCell opens for any column but the sheet
  // column, with no typed character.
  ruleGrid_->OnExternalDBGridEditor = [this](const std::string&, const std::string& fieldName, int, int, QPoint,
                                      const std::function<void(const std::string&)>&, const std::shared_ptr<void>&) {
    if (!SameText(fieldName, RuleFieldName(rcSheet))) EditRuleCell(0);
  };
  // The grid itself is watched for keys, and its viewport for resize and show.
  ruleGrid_->installEventFilter(this);
  ruleGrid_->viewport()->installEventFilter(this);
  // Every change of a rule cell, of the rows or of their order moves marks
  // or colours, and is a step to undo.
  QAbstractItemModel* rules = ruleGrid_->model();
  // One handler serves all six model signals, whether a cell, the row count or the row order
  // changed.
  const auto changed = [this] {
    UpdateRuleMarks();
    RuleGridChanged();
  };
  connect(rules, &QAbstractItemModel::dataChanged, this, changed);
  connect(rules, &QAbstractItemModel::modelReset, this, changed);
  connect(rules, &QAbstractItemModel::rowsInserted, this, changed);
  connect(rules, &QAbstractItemModel::rowsRemoved, this, changed);
  connect(rules, &QAbstractItemModel::rowsMoved, this, changed);
  connect(rules, &QAbstractItemModel::layoutChanged, this, changed);
}

// A reset or a paste can emit many signals in one pass, and only the first queues NoteRuleChange.
// It runs once control returns to the event loop, so the finished state is recorded as a single
// undo step.
void TFFunction1::RuleGridChanged() {
  if (ruleChangePending_) return;
  ruleChangePending_ = true;
  QMetaObject::invokeMethod(this, &TFFunction1::NoteRuleChange, Qt::QueuedConnection);
}

void TFFunction1::NoteRuleChange() {
  // Clearing the flag first lets the next change queue a new note.
  ruleChangePending_ = false;
  ruleHistory_.Note(ruleGrid_->Data());
}

// Closes any open editor, then records the present grid, so a change still queued is in the
// history before Undo. Focus returns to the grid only when Undo had a step to take back.
void TFFunction1::UndoRuleChange() {
  ruleGrid_->CloseEditor(false);
  NoteRuleChange();
  if (ruleHistory_.Undo(ruleGrid_->Data())) ruleGrid_->setFocus();
}

// Asks nothing while the grid matches the history's unchanged mark, for example right after a load
// or a proposal (MarkUnchanged). Otherwise the user's answer decides.
bool TFFunction1::MayDiscardRules(const char* utf8Question) {
  return !ruleHistory_.Changed(ruleGrid_->Data()) || Confirm(Ansi(utf8Question));
}

// Adds the placeholder page as one more tab; existing tabs are not removed here.
void TFFunction1::ShowEmptyPreview() {
  auto* empty = new QWidget(sheetTabs_);
  empty->setObjectName(QStringLiteral("TabSheetEmpty"));
  auto* layout = new QVBoxLayout(empty);
  TSBHTM* text = GreyLabel(empty, kEmptyPreviewText);
  text->setObjectName(QStringLiteral("HTMLabel2"));
  text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(text);
  layout->addStretch(1);
  sheetTabs_->addTab(empty, QStringLiteral("Noch leer"));
}

// Walks from the last tab down so the indices still to remove stay valid. removeTab only detaches
// a page, so each one is deleted here.
void TFFunction1::ClearSheetTabs() {
  for (int index = sheetTabs_->count() - 1; index >= 0; --index) {
    QWidget* page = sheetTabs_->widget(index);
    sheetTabs_->removeTab(index);
    delete page;
  }
}

// Gives null for an index without a page and for the placeholder page, which is a plain QWidget.
TSheetGrid* TFFunction1::SheetGrid(int index) const { return dynamic_cast<TSheetGrid*>(sheetTabs_->widget(index)); }

// ---- the form's life -----------------------------------------------------------

void TFFunction1::showEvent(QShowEvent* event) {
  TCalcBasisPipeClass::showEvent(event);
  // The rule tab may be hidden when the form first shows; the fit then waits for the viewport's
  // Show or Resize in eventFilter.
  FitRuleGridOnFirstShow();
  BringToFront(this);
}

// Runs once. It ends the loading state that WireRuleGrid entered, and later calls return at once.
// It also waits until the grid is visible, since only then does the page have its real width.
void TFFunction1::FitRuleGridOnFirstShow() {
  if (!ruleGrid_->Data().IsLoading() || !ruleGrid_->isVisible()) return;
  ruleGrid_->Data().Loaded();
  ruleGrid_->FitColumnsToClientWidth();
}

// Closed by the window's own button: the rules may need a word first.
// "Übernehmen", Esc, "Abbrechen" and the host close through close(), which
// is never spontaneous.
void TFFunction1::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open when the user answers no.
  if (event->spontaneous() && !MayDiscardRules(kCloseQuestion)) {
    event->ignore();
    return;
  }
  TCalcBasisPipeClass::closeEvent(event);
}

// close() then raises a close event that is not spontaneous, so closeEvent does not ask a second
// time.
void TFFunction1::CloseAskingFirst() {
  if (MayDiscardRules(kCloseQuestion)) close();
}

// Stores the window's place under kPositionsName after the base class's own closing steps. It is
// the counterpart of RestoreFormPosition in the constructor.
void TFFunction1::FormCloseQuery() {
  TCalcBasisPipeClass::FormCloseQuery();
  SaveFormPosition(this, ProgramFolder(), kPositionsName, -1, false);
}

bool TFFunction1::eventFilter(QObject* watched, QEvent* event) {
  // The viewport, not the grid: a filter sees the grid's resize before the grid has resized its
  // viewport, so a fit there would take the previous width.
  if (watched == ruleGrid_->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
    // The first Show or Resize of the viewport ends the loading state. After that, every resize
    // refits the columns to the viewport's current width.
    FitRuleGridOnFirstShow();
    ruleGrid_->FitColumnsToClientWidth();
  }
  // Keys for the grid, or for its open in-place editor, go to RuleGridKeyDown, whose result
  // decides whether the event is consumed. Every other object and event falls to the base class.
  if (event->type() == QEvent::KeyPress) {
    TInplaceEditControl* editor = ruleGrid_->ActiveEditor();
    if (watched == ruleGrid_ || (editor && watched == editor->Widget()))
      return RuleGridKeyDown(static_cast<QKeyEvent*>(event));
  }
  return TCalcBasisPipeClass::eventFilter(watched, event);
}

// Undo is tested before the modifier check because its own sequence carries Ctrl. Esc, F3, F5 and
// F6 act only without Shift, Ctrl or Alt, so Shift+F5, for example, passes on to the focused
// control.
bool TFFunction1::FormKeyDown(QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo)) {
    // An in-place editor with typing of its own undoes that first.
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (edit && !edit->isReadOnly() && edit->isUndoAvailable()) return false;
    UndoRuleChange();
    return true;
  }
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  if (event->key() == Qt::Key_Escape) {
    CloseAskingFirst();
    return true;
  }
  if (event->key() == Qt::Key_F3) {
    fcaClick();
    return true;
  }
  if (event->key() == Qt::Key_F5) {
    fcheckClick();
    return true;
  }
  if (event->key() == Qt::Key_F6) {
    fproposeClick();
    return true;
  }
  return false;
}

// ---- buttons -------------------------------------------------------------------

void TFFunction1::fopenClick() {
  // The dialog opens in the folder saved from the last choice.
  openDialog_->setDirectory(ToQString(ReadUserModeString(kInitialDirKey, {}, ProgramFolder(), false)));
  const int answer = openDialog_->exec();
  // A name typed and confirmed with Return leaves the name field's list of
  // completions open after the dialog has gone: it would swallow the next
  // click and leave an unpainted patch on the screen.
  for (QCompleter* completer : openDialog_->findChildren<QCompleter*>())
    if (completer->popup()->isVisible()) completer->popup()->hide();
  // Cancelling, or accepting with no file, leaves everything as it was.
  if (answer != QDialog::Accepted || openDialog_->selectedFiles().isEmpty()) return;
  const std::string fileName = FromQString(openDialog_->selectedFiles().first());
  TImportSession& session = ImportSession();
  // Only names with a workbook extension are opened, and only they prompt about unsaved rules. Any
  // other name is still stored as WorkbookFileName and caption, and its folder is saved.
  const bool opens = HasWorkbookExtension(fileName);
  if (opens && !MayDiscardRules(kOpenQuestion)) return;
  // Keeps the marked range, the file name and the caption so a failed open can put them back.
  const TMarkedRange marked = Marked;
  const std::string openFileName = session.WorkbookFileName;
  const QString caption = windowTitle();
  // The marked range names a sheet of the old workbook, so it is emptied before the new file is
  // taken.
  Marked.Sheet.clear();
  session.WorkbookFileName = fileName;
  SetCaption(fileName);
  std::string folder = ExtractFilePath(fileName);
  // A folder longer than one character loses its trailing backslash, so "C:\Daten\" becomes
  // "C:\Daten".
  if (folder.size() > 1) folder = ExcludeBackslash(folder);
  WriteUserModeString(kInitialDirKey, folder, ProgramFolder());
  if (opens) {
    try {
      // OpenWorkbook rethrows every failure, so the catch below sees it.
      OpenWorkbook();
    } catch (const std::exception& error) {
      // What was open stays, as if the file had not been chosen.
      Marked = marked;
      session.WorkbookFileName = openFileName;
      setWindowTitle(caption);
      ShowWorkbookFailure(error, fileName);
    }
  }
  // The host's window (APPLICATIONHANDLE) belongs to another process, which
  // a Qt program here cannot raise; only the module's own comes forward.
  BringToFront(this);
}

// When SaveOrder fails, the form stays open. Otherwise the host is told and the form closes
// without the rule question, because close() is not spontaneous.
void TFFunction1::fcaClick() {
  if (!ImportSession().SaveOrder()) return;
  ImportSession().NotifyHostDone();
  close();
}

void TFFunction1::fca_abortClick() { CloseAskingFirst(); }

void TFFunction1::fcheckClick() {
  TTransferReport report;
  TDXFDataStack lines;
  try {
    // A throw shows the failure and leaves the result tab as it was.
    lines = ImportSession().CheckRules(report);
  } catch (const std::exception& error) {
    sp::ShowFailure(error, TFailureAction::Other);
    return;
  }
  const TSheetTexts& texts = ImportSession().Workbook().Texts();
  std::vector<std::string> captions;
  // The result page gets the sheet captions to name the sheets its entries refer to.
  for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet) captions.push_back(texts.Caption(sheet));
  resultPage_->Show(std::move(lines), std::move(report), std::move(captions));
  // Added on the first check only; later checks reuse the tab.
  if (stepTabs_->indexOf(resultPage_) < 0) stepTabs_->addTab(resultPage_, Text("Ergebnis"));
  stepTabs_->setCurrentWidget(resultPage_);
}

void TFFunction1::fproposeClick() {
  TImportSession& session = ImportSession();
  if (!session.Workbook().IsOpen()) {
    ShowMessageBox(Ansi(kNoWorkbookOpen));
    return;
  }
  // Asks before replacing only when the grid holds rule text; an empty grid is replaced without a
  // word.
  if (HoldsRules(ruleGrid_->Data()) && !Confirm(Ansi(kReplaceRulesQuestion))) return;
  // A false result means no table was found, and the grid is left alone.
  if (!session.ProposeRules()) {
    ShowMessageBox(std::string(kNoTableFound));
    return;
  }
  // The proposal becomes the new unchanged state, so closing right after it asks nothing.
  ruleHistory_.MarkUnchanged(ruleGrid_->Data());
}

void TFFunction1::ShowSourceCell(const TReportEntry& entry) {
  // entry.Sheet is used as a tab index; ShowSheetPreviews adds one tab per sheet in order. Without
  // a shown workbook there is no grid, and nothing happens.
  TSheetGrid* grid = SheetGrid(entry.Sheet);
  if (!grid) return;
  stepTabs_->setCurrentWidget(sheetPage_);
  sheetTabs_->setCurrentWidget(grid);
  // FirstRow is reduced by one, and a negative Column becomes column 0.
  grid->ShowCell(entry.FirstRow - 1, std::max(entry.Column, 0));
}

void TFFunction1::PairResultLine(const TDataLineStack& line) {
  const std::string text = PairingText(line);
  // A line without pairing text cannot be paired, and nothing opens.
  if (text.empty()) return;
  TImportSession& session = ImportSession();
  try {
    // The picker lists the session's article catalogue. Cancelling, or accepting with nothing
    // picked, changes nothing.
    TArticlePicker picker(session.ArticleCatalog(), Ansi("Position: ") + text, {}, this);
    if (picker.exec() != QDialog::Accepted || !picker.PickedId()) return;
    if (!session.PairArticle(text, *picker.PickedId())) {
      ShowMessageBox(Ansi(kPairingNotSaved));
      return;
    }
  } catch (const std::exception& error) {
    sp::ShowFailure(error, TFailureAction::Other);
    return;
  }
  // Runs the check again so the result shows the new pairing.
  fcheckClick();
}

void TFFunction1::UnpairResultLine(const TDataLineStack& line) {
  try {
    // A false result means nothing was stored for this text; the check then does not run again.
    if (!ImportSession().UnpairArticle(PairingText(line))) {
      ShowMessageBox(Ansi(kNothingPaired));
      return;
    }
  } catch (const std::exception& error) {
    sp::ShowFailure(error, TFailureAction::Other);
    return;
  }
  fcheckClick();
}

// ---- the workbook --------------------------------------------------------------

void TFFunction1::OpenWorkbook() {
  TImportSession& session = ImportSession();
  try {
    // Every exception passes on to fopenClick, which puts back the previous file name, marking and
    // caption.
    session.OpenWorkbookWithRules();
  } catch (...) {
    // A read that failed leaves the workbook shown; one that failed after the
    // old workbook was let go leaves nothing to show.
    if (!session.Workbook().IsOpen()) ShowEmptyPreview();
    throw;
  }
}

void TFFunction1::ShowOpenedWorkbook() {
  // The shown pages go along with the result, so they cannot outlive the workbook they describe.
  resultPage_->Clear();  // its rows point into the sheets of the workbook it checked
  // Empty widths: the new workbook's columns start at their natural widths.
  ShowSheetPreviews({});
  SetCaption(ImportSession().WorkbookFileName);
}

void TFFunction1::ShowLoadedRules() {
  // The rules as loaded become the unchanged state for MayDiscardRules.
  ruleHistory_.MarkUnchanged(ruleGrid_->Data());
  ShowStartingTab();
}

void TFFunction1::ShowStartingTab() {
  const TRulesSource source = ImportSession().WorkbookRules().Source;
  // Stored or adapted rules open on the rule tab with the hint hidden. Any other source opens the
  // sheet tab, with the proposal hint for proposed rules and the marking hint otherwise.
  const bool stored = source == TRulesSource::Stored || source == TRulesSource::Adapted;
  sheetHint_->setText(Text(source == TRulesSource::Proposed ? kProposedHint : kMarkHint));
  sheetHint_->setVisible(!stored);
  stepTabs_->setCurrentWidget(stored ? rulePage_ : sheetPage_);
}

// Gives one map per sheet grid in tab order, skipping the placeholder. ShowSheetPreviews hands
// them back by sheet index after a rebuild.
std::vector<std::map<int, int>> TFFunction1::DraggedWidths() const {
  std::vector<std::map<int, int>> widths;
  for (int index = 0; index < sheetTabs_->count(); ++index)
    if (const TSheetGrid* grid = SheetGrid(index)) widths.push_back(grid->DraggedWidths());
  return widths;
}

void TFFunction1::ShowSheetPreviews(const std::vector<std::map<int, int>>& widths) {
  // Remembered so the same tab can show again after the rebuild.
  const int current = sheetTabs_->currentIndex();
  ClearSheetTabs();
  const TSheetTexts& texts = ImportSession().Workbook().Texts();
  for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet) {
    auto* grid = new TSheetGrid(texts, sheet, sheetTabs_);
    if (static_cast<size_t>(sheet) < widths.size()) grid->SetDraggedWidths(widths[static_cast<size_t>(sheet)]);
    grid->OnMarked = [this](TSheetGrid& marked) { RememberMarkedRange(marked); };
    grid->OnMakeRule = [this](TSheetGrid& marked) { MakeRuleFromRange(marked); };
    sheetTabs_->addTab(grid, TabTitle(texts.Caption(sheet)));
  }
  // Index 0 is already current after the rebuild, so only a later tab is restored, and only if the
  // new set has that many tabs.
  if (current > 0 && current < sheetTabs_->count()) sheetTabs_->setCurrentIndex(current);
  makeRuleButton_->setEnabled(texts.SheetCount() > 0);
  // The new grids start without marks, so the current rules are applied to them.
  UpdateRuleMarks();
}

// Nothing happens when nothing is marked. Otherwise the range becomes a rule in the rule grid,
// whose change signals then mark it on the sheets. The notice shows below the rule help and,
// HTML-escaped, in the sheet hint.
void TFFunction1::MakeRuleFromRange(TSheetGrid& grid) {
  const std::optional<TMarkedCells> cells = grid.MarkedCells();
  if (!cells) return;
  const TRangeRule made = AddRuleForRange(ImportSession().Workbook().Texts(), grid.Sheet(), cells->Top, cells->Bottom,
                                          cells->Left, cells->Right, ruleGrid_->Data());
  const std::string notice = RangeRuleNotice(made);
  ShowRulesNotice(notice);
  sheetHint_->setText(ToQString(notice).toHtmlEscaped());
  sheetHint_->show();
}

void TFFunction1::cbFormattedToggled(bool on) {
  WriteUserModeInteger(kFormattedKey, on ? 1 : 0, ProgramFolder());
  TImportWorkbook& workbook = ImportSession().Workbook();
  workbook.SetFormatted(on);
  // Redraws the previews in the new number format, keeping the column widths the user dragged.
  if (workbook.IsOpen()) ShowSheetPreviews(DraggedWidths());
}

void TFFunction1::cbNumbersToggled(bool on) {
  WriteUserModeInteger(kReadableNumbersKey, on ? 1 : 0, ProgramFolder());
  // Only the session's setting changes; the previews are left as they are.
  ImportSession().SetReadableNumbers(on);
}

void TFFunction1::UpdateRuleMarks() {
  // Rebuilds the marks of every sheet grid from the present rules. A grid whose sheet number is
  // not below the workbook's sheet count is skipped.
  const std::vector<TImportRule> rules = RulesFromGrid(ruleGrid_->Data());
  const TSheetTexts& texts = ImportSession().Workbook().Texts();
  std::map<int32_t, int32_t> slotsByRule;
  for (int index = 0; index < sheetTabs_->count(); ++index) {
    TSheetGrid* grid = SheetGrid(index);
    if (!grid || grid->Sheet() >= texts.SheetCount()) continue;
    TSheetRuleMarks marks(rules, texts, grid->Sheet());
    // slotsByRule collects across all sheets, so a rule's legend colour is the slot of the last
    // mark seen for it.
    for (const TRuleMark& mark : marks.Marks()) slotsByRule[mark.Rule] = mark.ColourSlot;
    grid->SetMarks(std::move(marks));
  }
  ruleLegend_->setText(RuleLegendText(slotsByRule));
  // The legend hides when no rule marks any sheet.
  ruleLegend_->setVisible(!slotsByRule.empty());
}

void TFFunction1::RememberMarkedRange(TSheetGrid& grid) {
  const std::optional<TMarkedCells> cells = grid.MarkedCells();
  if (!cells) return;
  // Stores the marking in the shape PasteMarkedRange reads: the sheet caption, one-based rows as
  // text (grid rows 0 to 4 become "1" and "5"), and the columns' names from ExcelColumnName.
  Marked.Sheet = ImportSession().Workbook().Texts().Caption(grid.Sheet());
  Marked.FirstRow = std::to_string(cells->Top + 1);
  Marked.LastRow = std::to_string(cells->Bottom + 1);
  std::vector<std::string> columns;
  for (int col = cells->Left; col <= cells->Right; ++col) columns.push_back(ExcelColumnName(col));
  Marked.ColumnsNote = MarkedColumnsNote(columns);
}

int TFFunction1::ChooseLinkedWorkbook(const std::vector<std::string>& displayList) {
  // The first entry of the list is offered as the starting answer.
  const std::string chosen =
      ShowInputBox(displayList.empty() ? std::string() : displayList.front(), Ansi(kLinkPrompt), {}, 0,
                   &displayList, true, false, "Datei:");
  int position = -1;
  // The answer counts only when it parses whole as an integer: "2" gives 2, while "", "2a" or a
  // number out of int range give -1.
  const auto [end, error] = std::from_chars(chosen.data(), chosen.data() + chosen.size(), position);
  return error == std::errc() && end == chosen.data() + chosen.size() ? position : -1;
}

// The notice is a line of its own below the help text, which stays as it is.
void TFFunction1::ShowRulesNotice(const std::string& notice) {
  std::string html = Ansi(kRuleHelpText);
  // The notice is escaped first, so a character such as "<" in a sheet name shows as text. An
  // empty notice brings back the plain help.
  if (!notice.empty()) html += "<BR><B>" + FromQString(ToQString(notice).toHtmlEscaped()) + "</B>";
  ruleHelp_->SetHTMLText(html);
}

bool TFFunction1::Confirm(const std::string& question) { return ShowQuestionBox(question); }

void TFFunction1::ProcessPendingEvents() { QCoreApplication::processEvents(); }

// ---- the rule grid -------------------------------------------------------------

void TFFunction1::HTMLabel3AnchorClick(const std::string& target) {
  TDataGridData& grid = ruleGrid_->Data();
  if (target == "NEW") {
    AppendRule(grid);
  } else if (target == "DEL") {
    // Deleting the only data row asks first, but only when it holds rule text; an empty last row
    // goes without a question.
    if (grid.RowCount() - grid.FixedRows() == 1 && HoldsRules(grid) && !Confirm(Ansi(kDeleteOnlyRuleQuestion))) return;
    DeleteCurrentRule(grid);
    ruleGrid_->setFocus();
  } else if (target == "PASTE") {
    // A false result from PasteMarkedRange shows kNothingMarked, and the grid stays as it was.
    if (!PasteMarkedRange(Marked, grid)) ShowMessageBox(kNothingMarked);
  }
}

bool TFFunction1::RuleGridKeyDown(QKeyEvent* event) {
  TDataGridData& grid = ruleGrid_->Data();
  // In the sheet column the grid handles every key itself, through its combo.
  if (IsRuleSheetColumn(grid, grid.Col())) return false;
  const int key = event->key();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (key == Qt::Key_F2 && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    EditRuleCell(0);
    return true;
  }
  // Keypad Enter carries KeypadModifier. Masking it out lets Ctrl with either Enter key open the
  // editor, while Ctrl+Shift+Enter does not.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    EditRuleCell(0);
    return true;
  }
  // Other keys with Ctrl or Alt go to the grid untouched.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (IsGridOwnKey(key)) return false;
  if (key == Qt::Key_Delete) {
    // Shift+Delete is left to the grid. A plain Delete empties the cell without opening any
    // editor.
    if (modifiers & Qt::ShiftModifier) return false;
    ruleGrid_->CloseEditor(false);
    grid.SetCell(grid.Col(), grid.Row(), {});
    return true;
  }
  const QString typed = event->text();
  // A printable key opens the editor starting from that character, so typing "a" starts it with
  // "a". Keys without printable text open it with 0.
  EditRuleCell(!typed.isEmpty() && typed.at(0).isPrint() ? typed.at(0).unicode() : 0);
  return true;
}

void TFFunction1::EditRuleCell(char16_t typed) {
  TDataGridData& grid = ruleGrid_->Data();
  const int col = grid.Col(), row = grid.Row();
  // Cells in fixed rows or columns are never edited.
  if (col < grid.FixedCols() || row < grid.FixedRows()) return;
  std::string text = grid.Cell(col, row);
  int selectionStart = 0;
  int selectionLength = static_cast<int>(text.size());
  // An open in-place editor hands over its selection before it closes, so the separate editor
  // keeps the user's place. Otherwise the whole text starts selected.
  if (TInplaceEditControl* editor = ruleGrid_->ActiveEditor()) {
    selectionStart = editor->SelectionStart();
    selectionLength = editor->SelectionLength();
    ruleGrid_->CloseEditor(false);
  }
  const TColumn* column = grid.Columns().Find(col);
  // The help depends on the column's field name and on the row's rcIntern cell.
  const std::string help =
      RuleEditorHelp(column ? column->FieldName() : std::string(), grid.Cell(grid.IndexOfField(RuleFieldName(rcIntern)), row));
  // The row passed is counted from the first data row. Cancelling leaves the cell as it was.
  if (!EditGridCell(ruleGrid_, text, help, selectionLength, selectionStart, typed, row - grid.FixedRows(), col)) return;
  // A confirmed text is stored with its line breaks removed.
  grid.SetCell(col, row, RuleTextWithoutBreaks(text));
}

}  // namespace sp
