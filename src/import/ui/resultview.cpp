/*
 * Builds the "Ergebnis" page's two read-only tables and its summary, and fills them from one
 * check's lines and report. TResultPage::Show moves the lines and report into
 * TOrderLinesTableModel and TReportTableModel, which answer the views from what they now hold. The
 * summary is built from the report's rule faults and counts, and the columns of both tables are
 * then fitted. Selecting a line enables the pair buttons. Their clicks, and a double-click on a
 * report row about sheet rows, go out through the page's std::function members, and nothing
 * happens while a member is unset. Saving reads back from both models, so it writes what is shown.
 */
#include "import/ui/resultview.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "import/resultfile.h"
#include "support/files.h"
#include "support/text1252.h"
#include "support/ui/cuttexttips.h"
#include "support/ui/filedialog.h"
#include "support/ui/formbutton.h"
#include "support/ui/messagebox.h"
#include "support/ui/qtext.h"

namespace sp {

namespace {

// Row height in pixels for both result tables. The vertical headers use it as their fixed section
// size.
constexpr int kRowHeight = 19;
// Rows a column's width is measured on: those in view and further ones up
// to this count, so 65,000 lines cost no more than a few hundred.
constexpr int kMeasuredRows = 300;
// A column is never wider than this many average characters; a cell cut
// there shows its whole text as a tool tip.
constexpr int kMaxColumnCharacters = 40;
// Rule faults the summary lists; the rest are in its tool tip.
constexpr size_t kListedRuleFaults = 3;
// The lines take this share of the height, the report the rest.
constexpr int kLinesStretch = 2;
constexpr int kReportStretch = 1;

// The save dialog's types, in the order of their extensions.
const QStringList kSaveFilters = {QStringLiteral("CSV-Datei (*.csv)"), QStringLiteral("Excel-Arbeitsmappe (*.xlsx)")};
// Indexed by the position of the chosen filter in kSaveFilters, so the two lists must keep the
// same order.
constexpr const char* kSaveExtensions[] = {".csv", ".xlsx"};

// Fixed row heights: a view of 65,000 rows then never measures a row.
QTableView* ResultTable(QWidget* parent, const char* name, QAbstractItemModel* model) {
  auto* view = new QTableView(parent);
  view->setObjectName(QLatin1String(name));
  view->setModel(model);
  // TCutTextTipDelegate is what gives a cut cell its full-text tool tip. Editing is switched off,
  // so the delegate never opens an editor.
  view->setItemDelegate(new TCutTextTipDelegate(view));
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setWordWrap(false);
  view->setTextElideMode(Qt::ElideRight);
  // Fixed mode with a default size lets the header compute row positions without asking any row
  // for its size hint.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(kRowHeight);
  // resizeContentsPrecision limits how many rows content sizing looks at. resizeColumnsToContents
  // in FitColumns relies on this limit.
  view->verticalHeader()->setResizeContentsPrecision(kMeasuredRows);
  view->horizontalHeader()->setResizeContentsPrecision(kMeasuredRows);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // The last column takes whatever width is left, so no empty area stays at the table's right.
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

// Each column as wide as its title and measured cells, within the bound.
void FitColumns(QTableView* view) {
  // The bound in pixels. With an average character width of 7, a column is capped at 280 pixels.
  const int widest = view->fontMetrics().averageCharWidth() * kMaxColumnCharacters;
  // Measures titles and the sampled rows first. A column wider than `widest` is then cut back to
  // it, and a narrower one keeps its measured width.
  view->resizeColumnsToContents();
  for (int column = 0; column < view->model()->columnCount(); ++column)
    view->setColumnWidth(column, std::min(view->columnWidth(column), widest));
}

QVariant Title(std::string_view text, int role) {
  // Only the display role gets text. Every other role falls back to the view's defaults.
  if (role != Qt::DisplayRole) return {};
  return ToQString(text);
}

QVariant Fill(TRowMark mark) {
  // A mark with no fill colour gives an invalid QVariant, which leaves the view's own background.
  const std::optional<uint32_t> fill = RowMarkFill(mark);
  if (!fill) return {};
  return QBrush(QColor(static_cast<QRgb>(*fill)));
}

// The rule faults first, as many as kListedRuleFaults, then the counts.
std::string SummaryText(const std::vector<std::string>& faults, size_t listed, const std::string& counts) {
  std::string text;
  // With five faults and listed 3, the text is three fault lines, then "und 2 weitere
  // Regelfehler", then the counts. With listed equal to faults.size(), all five faults appear and
  // the "weitere" line is left out.
  for (size_t i = 0; i < std::min(listed, faults.size()); ++i) text += faults[i] + "\n";
  if (faults.size() > listed) text += "und " + std::to_string(faults.size() - listed) + " weitere Regelfehler\n";
  return text + counts;
}

}  // namespace

// ---- TOrderLinesTableModel -------------------------------------------------

void TOrderLinesTableModel::SetLines(TDXFDataStack lines, std::vector<TRowMark> marks) {
  // The reset around the move makes attached views drop their cached rows and their selection
  // before the old lines are replaced.
  beginResetModel();
  lines_ = std::move(lines);
  marks_ = std::move(marks);
  endResetModel();
}

int TOrderLinesTableModel::rowCount(const QModelIndex& parent) const {
  // The model is a flat table: only the invisible root has children.
  return parent.isValid() ? 0 : static_cast<int>(lines_.Count());
}

int TOrderLinesTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kLineColumnCount);
}

QVariant TOrderLinesTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<size_t>(index.row());
  // The background is checked before the column because marks are per line, so every cell of a row
  // gets the same fill. A row beyond marks_ stays unfilled.
  if (role == Qt::BackgroundRole) return row < marks_.size() ? Fill(marks_[row]) : QVariant();
  const auto column = static_cast<size_t>(index.column());
  if (role == Qt::TextAlignmentRole && IsNumericLineColumn(column))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  // Qt asks only for rows below rowCount, so `row` indexes lines_ directly.
  return ToQString(LineCellText(lines_[row], column));
}

QVariant TOrderLinesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  return Title(LineColumnTitle(static_cast<size_t>(section)), role);
}

// ---- TReportTableModel -----------------------------------------------------

void TReportTableModel::SetReport(TTransferReport report, std::vector<std::string> captions) {
  // Same reset as SetLines. The captions arrive together with the report, so ReportCellText can
  // name sheets by index.
  beginResetModel();
  report_ = std::move(report);
  captions_ = std::move(captions);
  endResetModel();
}

int TReportTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(report_.Entries.size());
}

int TReportTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kReportColumnTitles.size());
}

QVariant TReportTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TReportEntry& entry = report_.Entries[static_cast<size_t>(index.row())];
  // The fill follows the entry's mark, so the report tints its rows the way the lines table does.
  if (role == Qt::BackgroundRole) return Fill(EntryMark(entry));
  if (role != Qt::DisplayRole) return {};
  // Column 0 shows the rule number counting from 1. An entry with Rule below 0 leaves the cell
  // empty.
  if (index.column() == 0) return entry.Rule < 0 ? QVariant() : QVariant(entry.Rule + 1);
  return ToQString(ReportCellText(entry, static_cast<size_t>(index.column()), captions_));
}

QVariant TReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // No row numbers are offered for the report, whose vertical header is hidden in the page.
  if (orientation == Qt::Vertical) return {};
  return Title(kReportColumnTitles[static_cast<size_t>(section)], role);
}

// ---- TResultPage -----------------------------------------------------------

TResultPage::TResultPage(QWidget* parent)
    : QWidget(parent), linesModel_(new TOrderLinesTableModel(this)), reportModel_(new TReportTableModel(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("ResultSummary"));
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  saveButton_ = FormButton(this, "SaveReport", QStringLiteral("Bericht speichern"));
  saveButton_->setEnabled(false);
  saveButton_->setToolTip(QString::fromUtf8("Bericht und Positionen als CSV-Datei oder Excel-Arbeitsmappe speichern"));
  saveDialog_ = NewFileDialog(this, QFileDialog::AcceptSave, QStringLiteral("Bericht speichern"));
  saveDialog_->setObjectName(QStringLiteral("SaveDialog"));
  saveDialog_->setNameFilters(kSaveFilters);
  pairButton_ = FormButton(this, "PairLine", QStringLiteral("Artikel zuordnen"));
  pairButton_->setToolTip(QString::fromUtf8("Der gewählten Position einen Artikel zuordnen; die Zuordnung gilt für "
                                            "jeden Import dieses Layouts"));
  unpairButton_ = FormButton(this, "UnpairLine", QStringLiteral("Zuordnung entfernen"));
  // Both buttons start disabled. LineSelectionChanged enables them only while SelectedLine finds a
  // line.
  for (QPushButton* button : {pairButton_, unpairButton_}) button->setEnabled(false);
  auto* top = new QHBoxLayout;
  top->addWidget(summary_, 1);
  top->addWidget(pairButton_);
  top->addWidget(unpairButton_);
  top->addWidget(saveButton_);
  // Lines above, report below: both get the whole width, which the lines'
  // many columns and the report's long texts need more than height.
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("ResultSplitter"));
  // Neither table can be dragged down to zero height.
  splitter->setChildrenCollapsible(false);
  linesTable_ = ResultTable(splitter, "ResultLines", linesModel_);
  reportTable_ = ResultTable(splitter, "ResultReport", reportModel_);
  reportTable_->verticalHeader()->hide();
  splitter->addWidget(linesTable_);
  splitter->addWidget(reportTable_);
  // A stretch of 2 to 1 splits 600 spare pixels into 400 for the lines and 200 for the report.
  splitter->setStretchFactor(0, kLinesStretch);
  splitter->setStretchFactor(1, kReportStretch);
  layout->addLayout(top);
  layout->addWidget(splitter, 1);
  connect(reportTable_, &QTableView::doubleClicked, this, &TResultPage::ReportDoubleClicked);
  connect(saveButton_, &QPushButton::clicked, this, &TResultPage::SaveReportClick);
  // The selection model exists only after setModel, which ResultTable has already called.
  connect(linesTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TResultPage::LineSelectionChanged);
  // The handler reads the selection when clicked. It does nothing while no line is selected or no
  // handler is set.
  connect(pairButton_, &QPushButton::clicked, this, [this] {
    if (const TDataLineStack* line = SelectedLine(); line && OnPairLine) OnPairLine(*line);
  });
  connect(unpairButton_, &QPushButton::clicked, this, [this] {
    if (const TDataLineStack* line = SelectedLine(); line && OnUnpairLine) OnUnpairLine(*line);
  });
}

const TDataLineStack* TResultPage::SelectedLine() const {
  // Single selection by rows gives at most one row, and first() is that row.
  const QModelIndexList rows = linesTable_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return nullptr;
  const auto row = static_cast<size_t>(rows.first().row());
  // A row outside the current lines gives nullptr instead of reading past them.
  return row < linesModel_->Lines().Count() ? &linesModel_->Lines()[row] : nullptr;
}

void TResultPage::LineSelectionChanged() {
  const bool selected = SelectedLine() != nullptr;
  pairButton_->setEnabled(selected);
  unpairButton_->setEnabled(selected);
}

void TResultPage::Show(TDXFDataStack lines, TTransferReport report, std::vector<std::string> captions) {
  // The faults are taken here because the report is moved into its model further down.
  const std::vector<std::string> faults = RuleFaultTexts(report);
  summary_->setText(ToQString(SummaryText(faults, kListedRuleFaults, report.Summary())));
  // The tool tip lists every fault only when the label cut some off; otherwise it is cleared.
  summary_->setToolTip(faults.size() > kListedRuleFaults
                           ? ToQString(SummaryText(faults, faults.size(), report.Summary()))
                           : QString());
  // The marks come from the report and the line count, so they must be built before both are moved
  // into the models.
  std::vector<TRowMark> marks = LineMarks(report, lines.Count());
  linesModel_->SetLines(std::move(lines), std::move(marks));
  reportModel_->SetReport(std::move(report), std::move(captions));
  // Columns are fitted only after the models hold the new data, since FitColumns measures their
  // cells.
  FitColumns(linesTable_);
  FitColumns(reportTable_);
  saveButton_->setEnabled(true);
  // The model reset dropped any selection, so this turns the pair buttons off again.
  LineSelectionChanged();
}

void TResultPage::Clear() {
  // Calling Show with empty input resets both models. The summary and the save button are then put
  // back to the empty state, which Show itself does not leave.
  Show({}, {}, {});
  summary_->clear();
  saveButton_->setEnabled(false);
  LineSelectionChanged();
}

void TResultPage::ReportDoubleClicked(const QModelIndex& index) {
  if (!index.isValid() || !OnSourceRows) return;
  const TReportEntry& entry = reportModel_->Report().Entries[static_cast<size_t>(index.row())];
  // Only row entries with a known sheet (Sheet at least 0) reach OnSourceRows; a double-click on
  // any other entry does nothing.
  if (IsRowEntry(entry) && entry.Sheet >= 0) OnSourceRows(entry);
}

std::string TResultPage::AskFileName() {
  // A cancelled dialog, or one with no file, gives an empty string, which SaveReportClick treats
  // as nothing to do.
  if (saveDialog_->exec() != QDialog::Accepted || saveDialog_->selectedFiles().isEmpty()) return {};
  std::string fileName = FromQString(saveDialog_->selectedFiles().first());
  const std::string extension = ExtractFileExt(fileName);
  // A name already ending in .csv or .xlsx keeps that ending whatever filter was chosen. Otherwise
  // the filter's extension is appended, so "bericht" under the Excel filter becomes
  // "bericht.xlsx".
  if (!SameText(extension, ".csv") && !SameText(extension, ".xlsx")) {
    const qsizetype type = kSaveFilters.indexOf(saveDialog_->selectedNameFilter());
    // indexOf gives -1 for a filter it cannot match, so anything but the second filter ends in
    // .csv.
    fileName += kSaveExtensions[type > 0 ? 1 : 0];
  }
  return fileName;
}

void TResultPage::SaveReportClick() {
  const std::string fileName = AskFileName();
  if (fileName.empty()) return;
  try {
    // The format follows the final name's extension, not the filter, so "x.csv" chosen under the
    // Excel filter is still written as CSV.
    SaveResultFile(fileName, {linesModel_->Lines(), reportModel_->Report(), reportModel_->Captions()},
                   ResultFileFormatOf(fileName));
  } catch (const std::exception& error) {
    // A std::exception thrown while writing is shown in the message box, and the page stays as it
    // was.
    ShowMessageBox(error.what());
  }
}

}  // namespace sp
