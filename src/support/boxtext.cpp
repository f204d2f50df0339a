/*
 * Builds message-box text: normalizes line breaks, keeps at most kBoxTextLines lines joined by
 * <br>, and marks any omitted lines before the last one.
 */
#include "support/boxtext.h"

#include <algorithm>
#include <vector>

#include "support/files.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {

std::string FormatBoxText(std::string_view message) {
  // CRLF becomes <BR> and each <BR> then becomes CRLF, so both kinds of break reach TextToLines as
  // CRLF.
  const std::string breaks = ReplaceTextAll(ReplaceTextAll(message, "\r\n", "<BR>"), "<BR>", "\r\n");
  const std::vector<std::string> lines = TextToLines(breaks);
  std::string result;
  const size_t shown = std::min<size_t>(lines.size(), kBoxTextLines);
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) result += "<br>";
    result += lines[i];
  }
  // A dotted line and the final line keep the message's end visible.
  if (lines.size() > shown) result += "<br>................<br>" + lines.back();
  return result;
}

std::string PossibleErrorHeader() { return Ansi("<B>Möglicher Fehler:</B><BR>"); }

}  // namespace sp
