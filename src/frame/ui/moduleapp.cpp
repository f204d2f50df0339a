/*
 * Wraps every event delivery, so an exception from any handler becomes a warning box instead of
 * ending the program.
 */
#include "frame/ui/moduleapp.h"

#include <exception>

#include "frame/failuretext.h"
#include "support/ui/messagebox.h"

namespace sp {

TModuleApplication::TModuleApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TModuleApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowError(error);
  } catch (...) {
    ShowError(std::runtime_error("Unbekannter Fehler"));
  }
  // After an exception the event counts as not handled.
  return false;
}

void TModuleApplication::ShowError(const std::exception& error) {
  const TFailureText text = DescribeFailure(error, TFailureAction::Other);
  ShowWarningBox(text.Sentence, text.Detail);
}

}  // namespace sp
