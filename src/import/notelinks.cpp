/*
 * Records and finds workbook links in an order's note: a link is appended with two blanks unless
 * the note's plain text already holds it as a whole word, and links are extracted from the plain
 * text.
 */
#include "import/notelinks.h"

#include "platform/errors.h"
#include "support/rtftext.h"
#include "support/rtfwrite.h"
#include "support/texttools.h"
#include "workbook/readerchoice.h"

namespace sp {

namespace {

constexpr std::string_view kWorkbookFilter = kWorkbookExtensions;
constexpr std::string_view kLinkEnd = "  ";

bool IsWordBoundary(std::string_view text, size_t position) {
  // Past the end counts as a boundary; bytes at or below blank do, bytes 0x80 and above do not,
  // being compared unsigned.
  return position >= text.size() || static_cast<unsigned char>(text[position]) <= ' ';
}

}  // namespace

bool ContainsWholeWord(std::string_view text, std::string_view word) {
  if (word.empty()) return false;
  // Each occurrence is tried from one past the last: in "xab ab" the word "ab" fails at 1 and
  // matches at 4.
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    if ((at == 0 || IsWordBoundary(text, at - 1)) && IsWordBoundary(text, at + word.size())) return true;
  }
  return false;
}

std::string WorkbookLink(const TInternalRootClass& roots, std::string_view workbookFileName) {
  const std::string aliased = ToPlaceholderPath(roots, workbookFileName, 0, kServerRoot);
  // Two passes: the first makes the placeholder path with form 0, the second turns that into the
  // link form.
  return ToPlaceholderPath(roots, aliased, kLinkForm, kServerRoot);
}

std::string RecordWorkbookLink(const TInternalRootClass& roots, std::string_view note,
                               std::string_view workbookFileName) {
  try {
    const std::string link = WorkbookLink(roots, workbookFileName);
    if (IsRtf(note)) {
      if (ContainsWholeWord(RtfToText(note), link)) return std::string(note);
      return AppendRtfParagraph(note, link + std::string(kLinkEnd));
    }
    if (ContainsWholeWord(note, link)) return std::string(note);
    std::string text(note);
    // A line break goes in only between existing text and the link.
    if (!text.empty()) text += "\r\n";
    return text + link + std::string(kLinkEnd);
  } catch (const Exception&) {
    // Any Exception on the way returns the note unchanged.
    return std::string(note);
  }
}

std::string RecordWorkbookLink(std::string_view note, std::string_view workbookFileName) {
  TInternalRootClass roots;
  // These overloads read the roots file on every call.
  LoadInternalRoots(roots);
  return RecordWorkbookLink(roots, note, workbookFileName);
}

std::vector<std::string> WorkbookLinksOfNote(const TInternalRootClass& roots, std::string_view note) {
  std::vector<std::string> links;
  ExtractFileLinks(roots, RtfToText(note), links, kWorkbookFilter);
  return links;
}

std::vector<std::string> WorkbookLinksOfNote(std::string_view note) {
  TInternalRootClass roots;
  LoadInternalRoots(roots);
  return WorkbookLinksOfNote(roots, note);
}

std::vector<std::string> LinkDisplayList(const std::vector<std::string>& links) {
  std::vector<std::string> shown;
  shown.reserve(links.size());
  for (const auto& link : links) shown.push_back(ShortenLeft(link, kMaxLinkDisplayLength));
  return shown;
}

}  // namespace sp
