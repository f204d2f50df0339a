// The tool tip an item view shows while the mouse rests on a cell's centre:
// the tip's text when the view answers with one, else empty.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace sp::testing {

inline QString CellToolTip(QAbstractItemView& view, const QModelIndex& index) {
  const QPoint at = view.visualRect(index).center();
  QHelpEvent event(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
  QApplication::sendEvent(view.viewport(), &event);
  return event.isAccepted() ? QToolTip::text() : QString();
}

}  // namespace sp::testing
