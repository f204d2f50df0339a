#include "import/ui/sheetview.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "support/ui/qtext.h"
#include "workbook/cell_reference.h"

namespace sp {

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
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return ToQString(texts_.CellText(sheet_, index.column(), index.row()));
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
