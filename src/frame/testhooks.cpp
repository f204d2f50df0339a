/*
 * Reads each hook's environment variable on every call: a non-empty path turns on the head report,
 * and saving on order is on only when its value is exactly "1".
 */
#include "frame/testhooks.h"

#include "platform/filesys.h"
#include "support/files.h"
#include "support/texttools.h"

namespace sp {

void ReportHeadForTests(const TOrderHead& head) {
  const std::string path = EnvironmentText("SHEETPULL_TEST_HEAD_REPORT");
  if (!path.empty()) ReplaceFileContent(path, LinesToText(HeadReportLines(head)));
}

bool SaveOnOrderForTests() { return EnvironmentText("SHEETPULL_TEST_SAVE_ON_ORDER") == "1"; }

}  // namespace sp
