/*
 * Tests TextToRtf, AppendRtfParagraph and RtfDocumentEnd, judging each result through RtfToText.
 * Written documents must be 7-bit ASCII, must end with "}" and CR LF, and must give their text
 * back. Appending a paragraph keeps every byte before the document's closing brace and from it
 * onward. A document without an end is rebuilt from its text plus the new paragraph.
 */
#include "support/rtfwrite.h"

#include <gtest/gtest.h>

#include <string>

#include "support/rtftext.h"
#include "support/text1252.h"

namespace sp {
namespace {

TEST(RtfWrite, TextComesBackFromTheDocument) {
  // Every byte from 1 to 255 except CR and LF, since lone CR or LF come back as CR LF and would
  // not round-trip.
  std::string everyByte;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') everyByte.push_back(static_cast<char>(byte));
  }
  const struct {
    const char* name;
    std::string text;
    std::string back;  // RtfToText of the document
  } cases[] = {
      {"empty", "", ""},
      {"lines", "eins\r\nzwei\r\n\r\ndrei", "eins\r\nzwei\r\n\r\ndrei"},
      {"a closing line end", "eins\r\n", "eins\r\n"},
      {"lone CR and LF end lines too", "a\rb\nc", "a\r\nb\r\nc"},
      {"specials", "{x} \\par \\'41 \t" + Ansi("Müller 12 €"), "{x} \\par \\'41 \t" + Ansi("Müller 12 €")},
      {"leading blanks stay", "  zwei Blanks", "  zwei Blanks"},
      {"every other byte", everyByte, everyByte},
  };
  for (const auto& c : cases) {
    const std::string rtf = TextToRtf(c.text);
    EXPECT_TRUE(IsRtf(rtf)) << c.name;
    EXPECT_EQ(RtfToText(rtf), c.back) << c.name;
    // RtfDocumentEnd gives the offset of the closing brace, and TextToRtf always ends with "}" CR
    // LF, so the offset is size - 3.
    EXPECT_EQ(RtfDocumentEnd(rtf), rtf.size() - 3) << c.name;  // "}" CR LF
    // Bytes from 0x80 up must be written as escapes.
    for (const char byte : rtf) EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << c.name;
  }
}

TEST(RtfWrite, AParagraphGoesBeforeTheDocumentsEndKeepingTheRest) {
  const struct {
    const char* name;
    std::string rtf;
    std::string text;  // RtfToText after appending "neu {1}"
  } cases[] = {
      {"an open last paragraph is ended first", "{\\rtf1{\\fonttbl{\\f0 A;}}\\b fett}", "fett\r\nneu {1}"},
      {"a closed last paragraph is not ended again", "{\\rtf1 eins\\par }", "eins\r\nneu {1}"},
      {"an empty document gets no break", "{\\rtf1{\\fonttbl{\\f0 A;}}}", "neu {1}"},
      {"blanks before and bytes after the document stay", std::string("\r\n {\\rtf1 x}\r\n\0", 14), "x\r\nneu {1}"},
      {"a control word just before the end", "{\\rtf1 x\\b0}", "x\r\nneu {1}"},
      {"braces inside binary data", "{\\rtf1 x{\\pict\\bin2 }}}}", "x\r\nneu {1}"},
  };
  for (const auto& c : cases) {
    const std::string appended = AppendRtfParagraph(c.rtf, "neu {1}");
    EXPECT_EQ(RtfToText(appended), c.text) << c.name;
    const size_t end = RtfDocumentEnd(c.rtf);
    ASSERT_NE(end, std::string::npos) << c.name;
    // The bytes before the closing brace are unchanged, and so is the tail from that brace on,
    // including anything after the document.
    EXPECT_EQ(appended.substr(0, end), c.rtf.substr(0, end)) << c.name;
    EXPECT_EQ(appended.substr(appended.size() - (c.rtf.size() - end)), c.rtf.substr(end)) << c.name;
  }
}

TEST(RtfWrite, AnIncompleteDocumentIsRebuiltFromItsText) {
  const struct {
    const char* name;
    std::string rtf;
    std::string text;
  } cases[] = {
      {"cut inside a group", "{\\rtf1{\\fonttbl{\\f0 A;}}eins\\par {\\b zwei", "eins\r\nzwei\r\nneu"},
      {"cut after a backslash", "{\\rtf1 eins\\", "eins\r\nneu"},
      {"plain text", "nur Text", "nur Text\r\nneu"},
      {"nothing", "", "neu"},
  };
  for (const auto& c : cases) {
    // npos marks a document whose top group never closes, which includes plain text and an empty
    // string.
    EXPECT_EQ(RtfDocumentEnd(c.rtf), std::string::npos) << c.name;
    const std::string appended = AppendRtfParagraph(c.rtf, "neu");
    EXPECT_NE(RtfDocumentEnd(appended), std::string::npos) << c.name;
    EXPECT_EQ(RtfToText(appended), c.text) << c.name;
  }
}

}  // namespace
}  // namespace sp
