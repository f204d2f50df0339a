// Hooks for the end-to-end tests, off unless their environment variables are
// set, so a real process can be observed and driven before the import form
// exists. The product never sets them.
//
// SHEETPULL_TEST_HEAD_REPORT=<file>: after each ReceiveOrder the head is
// written to that native path as HeadReportLines, each followed by CR LF
// (Windows-1252), replacing the file atomically.
// SHEETPULL_TEST_SAVE_ON_ORDER=1: after ReceiveOrder the form saves the
// order, tells the host it is done and closes, as "Übernehmen" does.
#pragma once

#include "frame/orderhead.h"

namespace sp {

// Writes the report when asked for; a failed write is ignored.
void ReportHeadForTests(const TOrderHead& head);
bool SaveOnOrderForTests();

}  // namespace sp
