// Writing the order's internal note (INTERN) as a rich-text document, the
// counterpart of rtftext.h.
//
// TextToRtf makes a document that word processors open: Windows-1252 code
// page, one font, every line of the text a paragraph (CR LF, a lone CR and a
// lone LF each end one), tabs as \tab, "\", "{", "}" escaped, bytes from 0x80
// and controls as \'hh. RtfToText gives the text back, with CR LF as every
// line end.
//
// AppendRtfParagraph adds a paragraph of plain text at the end of an
// existing document and keeps every other byte of it: the paragraph goes in
// before the brace that closes the document, after a paragraph break unless
// the document's text is empty or already ends with a line break, and starts
// with the default paragraph and character formatting. A text that is not a
// complete RTF document (plain text, or a document cut before its end), and a
// document whose reading would not show the paragraph (its outermost group
// is a destination), is rebuilt with TextToRtf from its plain text, the
// paragraph after it.
//
// Pure; any thread; never raises.
#pragma once

#include <string>
#include <string_view>

namespace sp {

std::string TextToRtf(std::string_view text);

std::string AppendRtfParagraph(std::string_view rtf, std::string_view paragraph);

}  // namespace sp
