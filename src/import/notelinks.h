// The order's internal note (the map's INTERN value) and the workbook links
// in it. The note is a rich-text document or, from some hosts, plain text;
// its plain text is RtfToText's (support/rtftext.h).
//
// Recording a link keeps the note's kind: a rich-text note gets the link as
// a paragraph of its own at its end, everything else of it kept byte for
// byte (support/rtfwrite.h); a plain-text note stays plain text, the link on
// a line of its own. A link already in the note, as a whole word (between
// blanks, control characters or the text's ends; letter case counts), is not
// recorded again.
//
// The roots of the link form are read from the roots file unless given
// (support/links.h). Never raises: a failure leaves the note as it was.
// Runs on the caller's thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/links.h"

namespace sp {

// Entries of the display list longer than this are shortened to ".." and
// their last kMaxLinkDisplayLength + 1 characters.
inline constexpr int kMaxLinkDisplayLength = 40;

// True when `word` occurs in `text` with a blank, a control character or the
// text's end on either side. An empty word never occurs.
bool ContainsWholeWord(std::string_view text, std::string_view word);

// The link form of the workbook's path under the server root:
// "file://" + the path with the server root as "[SERVER]" and blanks as "*".
std::string WorkbookLink(const TInternalRootClass& roots, std::string_view workbookFileName);

// The note with the workbook's link recorded: for a non-empty plain text,
// the text, CR LF, the link and two blanks; for an empty one the link and two
// blanks; for a rich-text note the link and two blanks as a new paragraph.
std::string RecordWorkbookLink(std::string_view note, std::string_view workbookFileName);
std::string RecordWorkbookLink(const TInternalRootClass& roots, std::string_view note,
                               std::string_view workbookFileName);

// The links of the note's plain text that resolve to existing workbook files
// (kWorkbookExtensions of workbook/readerchoice.h), in note order, as ExtractFileLinks cleans them.
std::vector<std::string> WorkbookLinksOfNote(std::string_view note);
std::vector<std::string> WorkbookLinksOfNote(const TInternalRootClass& roots, std::string_view note);

// The links as the selection box shows them.
std::vector<std::string> LinkDisplayList(const std::vector<std::string>& links);

}  // namespace sp
