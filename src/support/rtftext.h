// The plain text of a rich-text document, as the order's internal note
// (INTERN) holds it. A note that is not RTF (it does not start with "{\rtf",
// blanks before it allowed) is plain text already and comes back unchanged.
//
// What counts as text: the characters outside control words, \'hh bytes,
// \uN characters (as Windows-1252, "?" when the code page lacks one; the
// \ucN replacement characters after them are passed over), \par, \line, \row
// and \sect as CR LF, \tab and \cell as a tab, \~ and the typographic symbol
// words as their Windows-1252 characters. Destinations that hold no text
// (font, colour and style tables, document info, pictures, objects, field
// instructions, every "\*" group, ...) are passed over, and \binN skips its N
// bytes.
//
// The input is outside data: nothing is read past it, the group stack is
// bounded (groups nested deeper than kMaxRtfDepth are passed over), the text
// is never longer than the input, and unbalanced braces or a cut-off document
// end the text without an error. Never raises. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace sp {

inline constexpr int kMaxRtfDepth = 256;

// True when `text`, after leading blanks, starts with "{\rtf".
bool IsRtf(std::string_view text);

std::string RtfToText(std::string_view text);

// The offset in `text` of the "}" that closes the document's outermost
// group, so that a writer can add to the document before it; npos when the
// text is not RTF or the document is cut before that brace.
size_t RtfDocumentEnd(std::string_view text);

}  // namespace sp
