// The warning box of a failure the user meets: DescribeFailure's German
// sentence (frame/failuretext.h) of what happened and what to do, the
// error's own text below it (support/ui/messagebox.h, ShowWarningBox).
// GUI thread only; modal, returns when the box is closed.
// REQUIRES: a QApplication exists.
#pragma once

#include <exception>
#include <string>

#include "frame/failuretext.h"

namespace sp {

// `fileName` (Windows-1252) names the workbook, store or article table the
// action concerns; empty leaves the name out.
void ShowFailure(const std::exception& error, TFailureAction action, const std::string& fileName = {});

// Opening or reading the workbook `fileName` failed with `error`.
void ShowWorkbookFailure(const std::exception& error, const std::string& fileName);

}  // namespace sp
