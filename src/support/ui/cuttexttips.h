// Tool tips for the cells of item views that cut their texts: a cell shows
// its whole text as a tip only while the cell is too narrow for it, so a tip
// never repeats what the cell already shows.
// GUI thread only.
#pragma once

#include <QHelpEvent>
#include <QStyledItemDelegate>

namespace sp {

// Answers a tool-tip event on `cell` (viewport coordinates) of `view`: shows
// `text` at the event's position while `cut`, else hides any tip. Accepts the
// event only when a tip shows.
void AnswerCellToolTip(QHelpEvent* event, QAbstractItemView* view, const QRect& cell, const QString& text, bool cut);

// A styled delegate whose cells show their display text as a tool tip while
// the style elides it. Give it its view as parent; the view owns it.
class TCutTextTipDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // True when the cell's text needs more than option.rect's width.
  bool IsCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

}  // namespace sp
