/*
 * Presents the grid's data rows to Qt views as a flat table. Model row 0 is the first grid row
 * after the fixed rows, so GridRow and IndexOf add and subtract FixedRows, and row counts and
 * change notices are shifted the same way. Cells answer only DisplayRole; the horizontal header
 * answers caption, font, colour and alignment from each column's title.
 */
#include "datagrid/ui/itemmodel.h"

#include "datagrid/cellrules.h"
#include "datagrid/griddata.h"
#include "datagrid/ui/qtlook.h"
#include "support/ui/qtext.h"

namespace sp {

int TDataGridItemModel::rowCount(const QModelIndex& parent) const {
  // With RowCount 10 and 2 fixed rows the model has 8 rows; a valid parent has no children, which
  // keeps the model flat.
  return parent.isValid() ? 0 : data_.RowCount() - data_.FixedRows();
}

int TDataGridItemModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : data_.ColCount(); }

QVariant TDataGridItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return QVariant();
  return ToQString(DisplayText(data_, index.column(), GridRow(index)));
}

QVariant TDataGridItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= data_.ColCount()) return QVariant();
  const TColumnTitle& title = data_.Columns()[section].Title();
  switch (role) {
    case Qt::DisplayRole: return ToQString(title.Caption());
    case Qt::FontRole: return QFontOf(title.Font());
    case Qt::ForegroundRole: return QColorOf(title.Font().Color);
    case Qt::TextAlignmentRole: return static_cast<int>(QtAlignmentOf(title.Alignment()));
    default: return QVariant();
  }
}

Qt::ItemFlags TDataGridItemModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

int TDataGridItemModel::GridRow(const QModelIndex& index) const { return index.row() + data_.FixedRows(); }

QModelIndex TDataGridItemModel::IndexOf(int col, int gridRow) const { return index(gridRow - data_.FixedRows(), col); }

void TDataGridItemModel::Reset() {
  // An empty begin/end pair makes views drop every index and ask the counts again after the data
  // side changed as a whole.
  beginResetModel();
  endResetModel();
}

void TDataGridItemModel::CellChanged(int col, int gridRow) {
  const int row = gridRow - data_.FixedRows();
  if (row < 0 || row >= rowCount()) return;
  // A negative column stands for the whole row, sent as one notice from column 0 to the last; rows
  // outside the model and columns past the end send nothing.
  if (col < 0) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  } else if (col < columnCount()) {
    emit dataChanged(index(row, col), index(row, col));
  }
}

}  // namespace sp
