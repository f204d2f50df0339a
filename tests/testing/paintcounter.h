// Counts the paint events a widget receives while this is installed as its
// event filter. Either may go first: Qt drops a filter that is destroyed.
#pragma once

#include <QEvent>
#include <QObject>

namespace sp::testing {

class TPaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace sp::testing
