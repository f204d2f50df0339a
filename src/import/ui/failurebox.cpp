/*
 * Shows a failure as a warning box. DescribeFailure turns the error, action and file name into a
 * sentence and a detail, and ShowWarningBox displays both.
 */
#include "import/ui/failurebox.h"

#include "support/ui/messagebox.h"

namespace sp {

void ShowFailure(const std::exception& error, TFailureAction action, const std::string& fileName) {
  const TFailureText text = DescribeFailure(error, action, fileName);
  ShowWarningBox(text.Sentence, text.Detail);
}

void ShowWorkbookFailure(const std::exception& error, const std::string& fileName) {
  ShowFailure(error, TFailureAction::OpenWorkbook, fileName);
}

}  // namespace sp
