// The module's application object. Its default error display: an exception
// that escapes an event handler (a host message, a timer, a click) is shown
// once in a warning box, DescribeFailure's sentence for it (action Other)
// above its own text, and the program goes on.
// GUI thread only.
#pragma once

#include <QApplication>

namespace sp {

class TModuleApplication : public QApplication {
 public:
  TModuleApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // The default error display on its own, for code outside an event.
  static void ShowError(const std::exception& error);
};

}  // namespace sp
