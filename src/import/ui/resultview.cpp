#include "import/ui/resultview.h"

#include <QBrush>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>

#include "import/resultfile.h"
#include "support/files.h"
#include "support/text1252.h"
#include "support/ui/filedialog.h"
#include "support/ui/messagebox.h"
#include "support/ui/qtext.h"

namespace sp {

namespace {

constexpr int kRowHeight = 19;

// The save dialog's types, in the order of their extensions.
const QStringList kSaveFilters = {QStringLiteral("CSV-Datei (*.csv)"), QStringLiteral("Excel-Arbeitsmappe (*.xlsx)")};
constexpr const char* kSaveExtensions[] = {".csv", ".xlsx"};

// Fixed row heights: a view of 65,000 rows then never measures a row.
QTableView* ResultTable(QWidget* parent, const char* name, QAbstractItemModel* model) {
  auto* view = new QTableView(parent);
  view->setObjectName(QLatin1String(name));
  view->setModel(model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setWordWrap(false);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(kRowHeight);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

QVariant Title(std::string_view text, int role) {
  if (role != Qt::DisplayRole) return {};
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The fill of a row with a finding, as the saved .xlsx has it.
QVariant Fill(TRowMark mark) {
  switch (mark) {
    case TRowMark::Problem: return QBrush(QColor(0xFF, 0xC7, 0xCE));
    case TRowMark::Note: return QBrush(QColor(0xFF, 0xEB, 0x9C));
    case TRowMark::None: break;
  }
  return {};
}

}  // namespace

// ---- TOrderLinesTableModel -------------------------------------------------

void TOrderLinesTableModel::SetLines(TDXFDataStack lines, std::vector<TRowMark> marks) {
  beginResetModel();
  lines_ = std::move(lines);
  marks_ = std::move(marks);
  endResetModel();
}

int TOrderLinesTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.Count());
}

int TOrderLinesTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kLineColumnCount);
}

QVariant TOrderLinesTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<size_t>(index.row());
  if (role == Qt::BackgroundRole) return row < marks_.size() ? Fill(marks_[row]) : QVariant();
  if (role != Qt::DisplayRole) return {};
  return ToQString(LineCellText(lines_[row], static_cast<size_t>(index.column())));
}

QVariant TOrderLinesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  return Title(LineColumnTitle(static_cast<size_t>(section)), role);
}

// ---- TReportTableModel -----------------------------------------------------

void TReportTableModel::SetReport(TTransferReport report, std::vector<std::string> captions) {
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
  if (role == Qt::BackgroundRole) return Fill(EntryMark(entry));
  if (role != Qt::DisplayRole) return {};
  if (index.column() == 0) return entry.Rule < 0 ? QVariant() : QVariant(entry.Rule + 1);
  return ToQString(ReportCellText(entry, static_cast<size_t>(index.column()), captions_));
}

QVariant TReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return {};
  return Title(kReportColumnTitles[static_cast<size_t>(section)], role);
}

// ---- TResultPage -----------------------------------------------------------

TResultPage::TResultPage(QWidget* parent)
    : QWidget(parent), linesModel_(new TOrderLinesTableModel(this)), reportModel_(new TReportTableModel(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  Summary = new QLabel(this);
  Summary->setObjectName(QStringLiteral("ResultSummary"));
  Summary->setTextFormat(Qt::PlainText);
  SaveReport = new QPushButton(QStringLiteral("Bericht speichern"), this);
  SaveReport->setObjectName(QStringLiteral("SaveReport"));
  SaveReport->setAutoDefault(false);
  SaveReport->setEnabled(false);
  SaveReport->setToolTip(QString::fromUtf8("Bericht und Positionen als CSV-Datei oder Excel-Arbeitsmappe speichern"));
  SaveDialog = NewFileDialog(this, QFileDialog::AcceptSave, QStringLiteral("Bericht speichern"));
  SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
  SaveDialog->setNameFilters(kSaveFilters);
  PairLine = new QPushButton(QStringLiteral("Artikel zuordnen"), this);
  PairLine->setObjectName(QStringLiteral("PairLine"));
  PairLine->setToolTip(QString::fromUtf8("Der gewählten Position einen Artikel zuordnen; die Zuordnung gilt für "
                                         "jeden Import dieses Layouts"));
  UnpairLine = new QPushButton(QStringLiteral("Zuordnung entfernen"), this);
  UnpairLine->setObjectName(QStringLiteral("UnpairLine"));
  for (QPushButton* button : {PairLine, UnpairLine}) {
    button->setAutoDefault(false);
    button->setEnabled(false);
  }
  auto* top = new QHBoxLayout;
  top->addWidget(Summary, 1);
  top->addWidget(PairLine);
  top->addWidget(UnpairLine);
  top->addWidget(SaveReport);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("ResultSplitter"));
  Lines = ResultTable(splitter, "ResultLines", linesModel_);
  Report = ResultTable(splitter, "ResultReport", reportModel_);
  Report->verticalHeader()->hide();
  // Wide enough for the usual reasons and article texts; the rest is narrow.
  const QFontMetrics metrics = Report->fontMetrics();
  const auto fit = [&](const char* sample) { return metrics.horizontalAdvance(QString::fromUtf8(sample)) + 12; };
  Lines->setColumnWidth(0, fit("**"));  // the marker
  Report->setColumnWidth(0, fit("Regel"));
  Report->setColumnWidth(2, fit("65000-65535"));
  Report->setColumnWidth(3, fit("übernommen als Zeile 10000"));
  Report->setColumnWidth(4, fit("Artikel gefunden über Artikelnummer"));
  splitter->addWidget(Lines);
  splitter->addWidget(Report);
  layout->addLayout(top);
  layout->addWidget(splitter, 1);
  connect(Report, &QTableView::doubleClicked, this, &TResultPage::ReportDoubleClicked);
  connect(SaveReport, &QPushButton::clicked, this, &TResultPage::SaveReportClick);
  connect(Lines->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TResultPage::LineSelectionChanged);
  connect(PairLine, &QPushButton::clicked, this, [this] {
    if (const TDataLineStack* line = SelectedLine(); line && OnPairLine) OnPairLine(*line);
  });
  connect(UnpairLine, &QPushButton::clicked, this, [this] {
    if (const TDataLineStack* line = SelectedLine(); line && OnUnpairLine) OnUnpairLine(*line);
  });
}

const TDataLineStack* TResultPage::SelectedLine() const {
  const QModelIndexList rows = Lines->selectionModel()->selectedRows();
  if (rows.isEmpty()) return nullptr;
  const auto row = static_cast<size_t>(rows.first().row());
  return row < linesModel_->Lines().Count() ? &linesModel_->Lines()[row] : nullptr;
}

void TResultPage::LineSelectionChanged() {
  const bool selected = SelectedLine() != nullptr;
  PairLine->setEnabled(selected);
  UnpairLine->setEnabled(selected);
}

void TResultPage::Show(TDXFDataStack lines, TTransferReport report, std::vector<std::string> captions) {
  Summary->setText(ToQString(report.Summary()));
  std::vector<TRowMark> marks = LineMarks(report, lines.Count());
  linesModel_->SetLines(std::move(lines), std::move(marks));
  reportModel_->SetReport(std::move(report), std::move(captions));
  SaveReport->setEnabled(true);
  LineSelectionChanged();
}

void TResultPage::Clear() {
  Show({}, {}, {});
  Summary->clear();
  SaveReport->setEnabled(false);
  LineSelectionChanged();
}

void TResultPage::ReportDoubleClicked(const QModelIndex& index) {
  if (!index.isValid() || !OnSourceRows) return;
  const TReportEntry& entry = reportModel_->Report().Entries[static_cast<size_t>(index.row())];
  if (IsRowEntry(entry) && entry.Sheet >= 0) OnSourceRows(entry);
}

std::string TResultPage::AskFileName() {
  if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) return {};
  std::string fileName = FromQString(SaveDialog->selectedFiles().first());
  const std::string extension = ExtractFileExt(fileName);
  if (!SameText(extension, ".csv") && !SameText(extension, ".xlsx")) {
    const qsizetype type = kSaveFilters.indexOf(SaveDialog->selectedNameFilter());
    fileName += kSaveExtensions[type > 0 ? 1 : 0];
  }
  return fileName;
}

void TResultPage::SaveReportClick() {
  const std::string fileName = AskFileName();
  if (fileName.empty()) return;
  try {
    SaveResultFile(fileName, {linesModel_->Lines(), reportModel_->Report(), reportModel_->Captions()},
                   ResultFileFormatOf(fileName));
  } catch (const std::exception& error) {
    ShowMessageBox(error.what());
  }
}

}  // namespace sp
