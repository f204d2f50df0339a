// What the user is told when reading a workbook, the rules store, the
// article table or the order fails: one German sentence that says what
// happened and what to do, and the error's own text (the lower layers'
// English, or German where they speak to the user) as the detail below it.
// The error's type tells the workbook's failures apart (missing, no
// permission, encrypted, no workbook format, damaged); the action names the
// rest. Nothing is shown here; the windows show the pair (import/ui/failurebox.h,
// the application's default error display). Texts are Windows-1252.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace sp {

// A failure of the host's article table, the database the order names by
// its ConnectPath. The import's table reader raises its subclasses; they are
// declared there, this base tells them apart here.
class EArticleTableError : public Exception { using Exception::Exception; };

// What was being done when the error came; `fileName` in DescribeFailure
// names the file of the first three.
enum class TFailureAction {
  OpenWorkbook,  // reading the workbook
  ReadStore,     // the rules store "Excel.txt" or the pairings beside it
  ReadArticles,  // the host's article table
  ReadOrder,     // the order the host handed over
  SaveOrder,     // handing the order lines back to the host
  Other,         // anything else: the error's type alone decides
};

struct TFailureText {
  std::string Sentence;  // German: what happened and what to do
  std::string Detail;    // the error's own text, unchanged
};

// An empty fileName leaves the name out of the sentence. Under Other, an
// error of the workbook readers or the article table is told as under
// OpenWorkbook or ReadArticles, anything else with a general sentence.
TFailureText DescribeFailure(const std::exception& error, TFailureAction action, std::string_view fileName = {});

}  // namespace sp
