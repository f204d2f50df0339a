#include "import/ui/resultview.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>
#include <array>

#include "support/ui/qtext.h"

namespace sp {

namespace {

// The marker, the named fields as the order-lines grid has them, the long text.
constexpr size_t kLineColumnCount = kNamedLineFields.size() + 2;

const std::string& LineCell(const TDataLineStack& line, size_t column) {
  if (column == 0) return line.Marker;
  if (column <= kNamedLineFields.size()) return line.*kNamedLineFields[column - 1].Field;
  return line.Langtext;
}

std::string_view LineColumnTitle(size_t column) {
  if (column == 0) return {};
  if (column <= kNamedLineFields.size()) return kNamedLineFields[column - 1].FieldName;
  return "Langtext";
}

constexpr std::array<const char*, 5> kReportColumns = {"Regel", "Tabelle", "Zeile", "Ergebnis", "Artikel"};

constexpr int kRowHeight = 19;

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

}  // namespace

// ---- TOrderLinesTableModel -------------------------------------------------

void TOrderLinesTableModel::SetLines(TDXFDataStack lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

int TOrderLinesTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.Count());
}

int TOrderLinesTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kLineColumnCount);
}

QVariant TOrderLinesTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const TDataLineStack& line = lines_[static_cast<size_t>(index.row())];
  return ToQString(LineCell(line, static_cast<size_t>(index.column())));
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
  return parent.isValid() ? 0 : static_cast<int>(kReportColumns.size());
}

QVariant TReportTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const TReportEntry& entry = report_.Entries[static_cast<size_t>(index.row())];
  switch (index.column()) {
    case 0: return entry.Rule < 0 ? QVariant() : QVariant(entry.Rule + 1);
    case 1:
      if (entry.Sheet < 0 || static_cast<size_t>(entry.Sheet) >= captions_.size()) return QString();
      return ToQString(captions_[static_cast<size_t>(entry.Sheet)]);
    case 2: return ToQString(RowsText(entry));
    case 3: return ToQString(ReasonText(entry));
    default: return ToQString(ArticleText(entry.Article));
  }
}

QVariant TReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return {};
  return Title(kReportColumns[static_cast<size_t>(section)], role);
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
  layout->addWidget(Summary);
  layout->addWidget(splitter, 1);
  connect(Report, &QTableView::doubleClicked, this, &TResultPage::ReportDoubleClicked);
}

void TResultPage::Show(TDXFDataStack lines, TTransferReport report, std::vector<std::string> captions) {
  Summary->setText(ToQString(report.Summary()));
  linesModel_->SetLines(std::move(lines));
  reportModel_->SetReport(std::move(report), std::move(captions));
}

void TResultPage::Clear() {
  Show({}, {}, {});
  Summary->clear();
}

void TResultPage::ReportDoubleClicked(const QModelIndex& index) {
  if (!index.isValid() || !OnSourceRows) return;
  const TReportEntry& entry = reportModel_->Report().Entries[static_cast<size_t>(index.row())];
  if (IsRowEntry(entry) && entry.Sheet >= 0) OnSourceRows(entry);
}

}  // namespace sp
