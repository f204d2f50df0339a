/*
 * Paints each model cell of TDataGrid from its TDataGridData; grid rows are model rows plus
 * FixedRows. paint fills the background, then draws either the column-0 marker or the text that
 * FirstLine builds, then the marker's row line and a dotted frame around the current cell.
 * helpEvent uses the same FirstLine, so the tooltip decision uses exactly the font, rectangle and
 * elision that painting used.
 */
#include "datagrid/ui/celldelegate.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPolygon>

#include "datagrid/cellrules.h"
#include "datagrid/rowmarker.h"
#include "datagrid/ui/datagrid.h"
#include "datagrid/ui/qtlook.h"
#include "support/ui/cuttexttips.h"
#include "support/ui/qtext.h"

namespace sp {
namespace {

// The part of a cell that holds its first line: the top default-row-height
// pixels when a second line lies below.
QRect FirstLineRect(const TDataGridData& data, const QRect& cell, int row) {
  // With UseSecondLine on, a default of 17 and a 40-pixel cell, only the top 17 pixels hold the
  // first line.
  if (!data.UseSecondLine || cell.height() <= data.DefaultRowHeight()) return cell;
  return QRect(cell.left(), cell.top(), cell.width(), data.DefaultRowHeight());
}

}  // namespace

TDataGridDelegate::TDataGridDelegate(TDataGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void TDataGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  TDataGridData& data = grid_.Data();
  const int col = index.column();
  // Fixed rows are not model rows: model row 0 is grid row FixedRows.
  const int row = index.row() + data.FixedRows();
  const TColumn* column = data.Columns().Find(col);
  if (!column) return;
  painter->save();
  const bool fixed = col < data.FixedCols();
  // A fixed cell is never drawn as current.
  const bool current = col == data.Col() && row == data.Row() && !fixed;
  QColor background = fixed ? QColorOf(clBtnFace) : QColorOf(column->Color());
  // The highlight colour is used only while the grid has focus; without focus the current cell
  // keeps its normal colour and gets only the dotted frame.
  if (current && grid_.hasFocus()) background = option.palette.color(QPalette::Highlight);
  painter->fillRect(option.rect, background);
  if (col == 0) {
    PaintMarker(*painter, option.rect, row);
  } else {
    const TFirstLine line = FirstLine(*column, option.rect, col, row);
    painter->setFont(QFontOf(line.Font));
    painter->setPen(current && grid_.hasFocus() ? option.palette.color(QPalette::HighlightedText)
                                                : QColorOf(line.Font.Color));
    painter->drawText(line.Rect, static_cast<int>(QtAlignmentOf(column->Alignment())) | Qt::TextSingleLine,
                      line.Shown);
  }
  // The row line crosses the marker column and the data cells, and skips the other fixed columns.
  if (col == 0 || !fixed) PaintRowLine(*painter, option.rect, row);
  if (current) {
    painter->setPen(QPen(option.palette.color(QPalette::WindowText), 1, Qt::DotLine));
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

TDataGridDelegate::TFirstLine TDataGridDelegate::FirstLine(const TColumn& column, const QRect& cell, int col,
                                                          int row) const {
  TDataGridData& data = grid_.Data();
  TFirstLine line;
  line.Font = column.Font();
  // The row kind comes from the marker text in column 0 and changes only the font's weight and
  // colour.
  switch (RowKindOf(data.Cell(0, row))) {
    case TRowKind::Text: line.Font.Bold = true; line.Font.Color = clRed; break;
    case TRowKind::Separator: line.Font.Bold = true; break;
    case TRowKind::Grey: line.Font.Color = clGray; break;
    case TRowKind::Blue: line.Font.Bold = true; line.Font.Color = clBlue; break;
    default: break;
  }
  // The 2-pixel inset on each side also sets the width that elision has to fit.
  line.Rect = FirstLineRect(data, cell, row).adjusted(2, 0, -2, 0);
  line.Whole = ToQString(DisplayText(data, col, row));
  // Shown differs from Whole exactly when the text was cut, which helpEvent relies on.
  line.Shown = QFontMetrics(QFontOf(line.Font)).elidedText(line.Whole, Qt::ElideRight, line.Rect.width());
  return line;
}

bool TDataGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
  const TColumn* column = index.isValid() ? grid_.Data().Columns().Find(index.column()) : nullptr;
  // Only tooltips over non-marker columns are handled here; everything else goes to the base
  // class.
  if (event->type() != QEvent::ToolTip || !column || index.column() == 0)
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  const TFirstLine line = FirstLine(*column, option.rect, index.column(), index.row() + grid_.Data().FixedRows());
  // The last argument says whether the painted text was cut.
  AnswerCellToolTip(event, view, option.rect, line.Whole, line.Shown != line.Whole);
  return true;
}

void TDataGridDelegate::PaintMarker(QPainter& painter, const QRect& rect, int row) const {
  const TDataGridData& data = grid_.Data();
  const TMarkerLook look = MarkerLookOf(data.Cell(0, row));
  // Both fills may apply; yellow is drawn last and so is the one seen.
  if (look.GreenFill) painter.fillRect(rect, QColorOf(clGreen));
  if (look.YellowFill) painter.fillRect(rect, QColorOf(clYellow));
  const QRect first = FirstLineRect(data, rect, row);
  painter.setPen(QColorOf(clNavy));
  // A bracket replaces the letter: the early return skips drawing it.
  if (look.Bracket) {
    const int x = first.left() + 2, top = first.top() + 3, bottom = first.bottom() - 3;
    painter.drawLine(x, top, x, bottom);
    painter.drawLine(x, top, x + 3, top);
    painter.drawLine(x, bottom, x + 3, bottom);
    return;
  }
  if (look.Letter.empty()) return;
  QFont font = grid_.MarkerFont();
  // An enlarged marker is 4 points larger than the marker font.
  if (look.Enlarged) font.setPointSize(font.pointSize() + 4);
  painter.setFont(font);
  painter.drawText(first, Qt::AlignCenter, ToQString(look.Letter));
}

void TDataGridDelegate::PaintRowLine(QPainter& painter, const QRect& rect, int row) const {
  const TMarkerLine line = MarkerLookOf(grid_.Data().Cell(0, row)).Line;
  if (line == TMarkerLine::None) return;
  const QRect first = FirstLineRect(grid_.Data(), rect, row);
  // The line runs through the vertical middle of the first-line area, not the whole row.
  const int y = first.center().y();
  const bool red = line == TMarkerLine::Red;
  painter.setPen(QPen(QColorOf(red ? clRed : clGreen), 1));
  // Within 25 pixels of the viewport's right edge the line stops 4 pixels short, and a red line
  // ends in a right-pointing triangle 4 wide and 6 high.
  const bool nearRightEdge = grid_.viewport()->width() - rect.right() <= 25;
  if (!nearRightEdge) {
    painter.drawLine(rect.left(), y, rect.right(), y);
    return;
  }
  const int end = rect.right() - 4;
  painter.drawLine(rect.left(), y, end, y);
  if (red) {
    painter.setBrush(QColorOf(clRed));
    painter.drawPolygon(QPolygon({QPoint(end - 4, y - 3), QPoint(end, y), QPoint(end - 4, y + 3)}));
  }
}

}  // namespace sp
