#include "support/rtfwrite.h"

#include "support/rtftext.h"

namespace sp {

namespace {

constexpr std::string_view kDocumentStart =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
// A paragraph with the document's default formatting, whatever the one
// before it had (bold, a list, a table cell).
constexpr std::string_view kPlainParagraph = "\\pard\\plain ";
constexpr std::string_view kParagraphBreak = "\\par\r\n";

// Text as RTF content: line ends as paragraph breaks, special and 8-bit
// characters escaped.
void AppendEscaped(std::string& rtf, std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      rtf += kParagraphBreak;
    } else if (c == '\t') {
      rtf += "\\tab ";
    } else if (c == '\\' || c == '{' || c == '}') {
      rtf.push_back('\\');
      rtf.push_back(c);
    } else if (byte < 0x20 || byte >= 0x80) {
      rtf += "\\'";
      rtf.push_back(kHexDigits[byte >> 4]);
      rtf.push_back(kHexDigits[byte & 0x0F]);
    } else {
      rtf.push_back(c);
    }
  }
}

bool EndsWithLineBreak(std::string_view text) { return !text.empty() && text.back() == '\n'; }

}  // namespace

std::string TextToRtf(std::string_view text) {
  std::string rtf(kDocumentStart);
  AppendEscaped(rtf, text);
  rtf += "}\r\n";
  return rtf;
}

std::string AppendRtfParagraph(std::string_view rtf, std::string_view paragraph) {
  const std::string text = RtfToText(rtf);
  const bool needsBreak = !text.empty() && !EndsWithLineBreak(text);
  const std::string wanted = text + (needsBreak ? "\r\n" : "") + std::string(paragraph);
  const size_t end = RtfDocumentEnd(rtf);
  if (end != std::string_view::npos) {
    std::string result(rtf.substr(0, end));
    if (needsBreak) result += kParagraphBreak;
    result += kPlainParagraph;
    AppendEscaped(result, paragraph);
    result += rtf.substr(end);
    // A document whose outermost group is itself a destination (or hidden
    // some other way) would swallow the paragraph.
    if (RtfToText(result) == RtfToText(TextToRtf(wanted))) return result;
  }
  return TextToRtf(wanted);
}

}  // namespace sp
