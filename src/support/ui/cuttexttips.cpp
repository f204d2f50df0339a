#include "support/ui/cuttexttips.h"

#include <QAbstractItemView>
#include <QToolTip>

namespace sp {

void AnswerCellToolTip(QHelpEvent* event, QAbstractItemView* view, const QRect& cell, const QString& text, bool cut) {
  QToolTip::showText(event->globalPos(), cut ? text : QString(), view->viewport(), cell);
  event->setAccepted(cut && !text.isEmpty());
}

// The style's size of an item holds the text and its margins exactly as
// wide as the style needs to paint it without eliding.
bool TCutTextTipDelegate::IsCut(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return sizeHint(option, index).width() > option.rect.width();
}

bool TCutTextTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid())
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  AnswerCellToolTip(event, view, option.rect, index.data(Qt::DisplayRole).toString(), IsCut(option, index));
  return true;
}

}  // namespace sp
