#include "import/ui/sheetview.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>

#include "support/ui/qtext.h"
#include "workbook/cell_reference.h"

namespace sp {

namespace {

constexpr std::array<QRgb, kRuleColourSlots> kRuleTints = {0xFFF2A8, 0xC8F0C8, 0xC8DCFF, 0xFFD2D2,
                                                           0xE6D2FF, 0xFFE0B8, 0xC8F0F0, 0xE8E8C0};
constexpr int kRowStripWidth = 6;

std::optional<QColor> TintOf(const TRuleMark* mark) {
  if (!mark) return std::nullopt;
  return RuleTint(mark->ColourSlot);
}

// The row numbers, with a strip in the colour of the first rule whose rows
// hold the row. The silver of the style sheet stays; the strip goes on top.
class TRowNumberHeader : public QHeaderView {
 public:
  explicit TRowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    const auto* sheet = dynamic_cast<const TSheetTableModel*>(model());
    if (!sheet) return;
    if (const std::optional<QColor> tint = TintOf(sheet->Marks().AtRow(logicalIndex))) {
      painter->fillRect(QRect(rect.left(), rect.top(), kRowStripWidth, rect.height()), *tint);
    }
  }
};

}  // namespace

QColor RuleTint(int32_t slot) { return QColor(kRuleTints[static_cast<size_t>(slot) % kRuleTints.size()]); }

// ---- TSheetTableModel --------------------------------------------------------

TSheetTableModel::TSheetTableModel(const TSheetTexts& texts, int32_t sheet, QObject* parent)
    : QAbstractTableModel(parent), texts_(texts), sheet_(sheet) {}

int TSheetTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : texts_.RowCount(sheet_);
}

int TSheetTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : texts_.ColCount(sheet_);
}

QVariant TSheetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return ToQString(texts_.CellText(sheet_, index.column(), index.row()));
  if (role == Qt::BackgroundRole) {
    if (const std::optional<QColor> tint = TintOf(marks_.AtCell(index.row(), index.column()))) return *tint;
  }
  return {};
}

void TSheetTableModel::SetMarks(TSheetRuleMarks marks) {
  marks_ = std::move(marks);
  if (rowCount() > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
  }
  emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
}

QVariant TSheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Horizontal) return ToQString(ExcelColumnName(section));
  return section + 1;
}

Qt::ItemFlags TSheetTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- TSheetGrid --------------------------------------------------------------

TSheetGrid::TSheetGrid(const TSheetTexts& texts, int32_t sheet, QWidget* parent)
    : QTableView(parent), sheet_(sheet) {
  setVerticalHeader(new TRowNumberHeader(this));
  setModel(new TSheetTableModel(texts, sheet, this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setMinimumWidth(kRowNumberWidth);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #C0C0C0; }"
                               "QTableCornerButton::section { background-color: #C0C0C0; }"));
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);
  // The view's own corner button selects everything; it is pressed, not
  // clicked, that selects here, and its release marks the sheet.
  corner_ = findChild<QAbstractButton*>();
  if (corner_) {
    corner_->setCursor(Qt::PointingHandCursor);
    connect(corner_, &QAbstractButton::pressed, this, &TSheetGrid::SelectWholeSheet);
    connect(corner_, &QAbstractButton::released, this, [this] {
      if (OnMarked) OnMarked(*this);
    });
  }
}

void TSheetGrid::SelectWholeSheet() { selectAll(); }

TSheetTableModel* TSheetGrid::Model() const { return static_cast<TSheetTableModel*>(model()); }

void TSheetGrid::SetMarks(TSheetRuleMarks marks) { Model()->SetMarks(std::move(marks)); }

const TSheetRuleMarks& TSheetGrid::Marks() const { return Model()->Marks(); }

std::optional<QColor> TSheetGrid::CellTint(int row, int column) const { return TintOf(Marks().AtCell(row, column)); }

std::optional<QColor> TSheetGrid::RowTint(int row) const { return TintOf(Marks().AtRow(row)); }

void TSheetGrid::ShowCell(int row, int column) {
  const int rows = model()->rowCount(), columns = model()->columnCount();
  if (rows == 0 || columns == 0) return;
  const QModelIndex cell = model()->index(std::clamp(row, 0, rows - 1), std::clamp(column, 0, columns - 1));
  setCurrentIndex(cell);
  scrollTo(cell, QAbstractItemView::PositionAtCenter);
  setFocus();
}

std::optional<TMarkedCells> TSheetGrid::MarkedCells() const {
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return std::nullopt;
    return TMarkedCells{current.row(), current.row(), current.column(), current.column()};
  }
  TMarkedCells cells{selection.first().top(), selection.first().bottom(), selection.first().left(),
                     selection.first().right()};
  for (const QItemSelectionRange& range : selection) {
    cells.Top = std::min(cells.Top, range.top());
    cells.Bottom = std::max(cells.Bottom, range.bottom());
    cells.Left = std::min(cells.Left, range.left());
    cells.Right = std::max(cells.Right, range.right());
  }
  return cells;
}

void TSheetGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (OnMarked) OnMarked(*this);
}

bool TSheetGrid::eventFilter(QObject* watched, QEvent* event) {
  const bool result = QTableView::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonRelease && OnMarked) OnMarked(*this);
  return result;
}

}  // namespace sp
