// Paints the cells of a TDataGrid from its data side: markers in column 0,
// row-kind fonts and colours, display masks, the "p"/"g" row lines and the
// current cell. Second lines are painted by the grid over whole rows. A first
// line too wide for its cell ends in "…", and the cell then shows its whole
// text as a tool tip.
#pragma once

#include <QStyledItemDelegate>

#include "datagrid/column.h"

namespace sp {

class TDataGrid;

class TDataGridDelegate : public QStyledItemDelegate {
 public:
  explicit TDataGridDelegate(TDataGrid& grid);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  // A cell's first line as painted in `cell`.
  struct TFirstLine {
    QRect Rect;
    TFontSpec Font;
    QString Whole;
    QString Shown;  // Whole, or its start ending in "…" when Whole is too wide
  };
  TFirstLine FirstLine(const TColumn& column, const QRect& cell, int col, int row) const;
  void PaintMarker(QPainter& painter, const QRect& rect, int row) const;
  void PaintRowLine(QPainter& painter, const QRect& rect, int row) const;

  TDataGrid& grid_;
};

}  // namespace sp
