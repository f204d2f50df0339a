/*
 * Tests RtfToText, which reduces an RTF document to Windows-1252 text with CR LF line ends, and
 * IsRtf, which decides whether text is RTF at all. Tables of named cases cover control words, hex
 * and Unicode escapes, skipped destinations and binary data. Plain text must come back unchanged,
 * damaged documents must end without error, and nesting deeper than kMaxRtfDepth is passed over.
 */
#include "support/rtftext.h"

#include <gtest/gtest.h>

#include <string>

#include "support/text1252.h"

namespace sp {
namespace {

// One case: a label for failure messages, the input and the expected text.
struct TRtfCase {
  const char* name;
  std::string rtf;
  std::string text;
};

TEST(RtfText, ReadsTheTextOfADocument) {
  const TRtfCase cases[] = {
      {"paragraphs and tables are passed over",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}{\\colortbl;\\red0\\green0\\blue0;}\r\n"
       "\\pard\\f0\\fs18 Lieferung\\par\r\nZweite \\b Zeile\\b0\\par\r\n}",
       "Lieferung\r\nZweite Zeile\r\n"},
      {"hex bytes are Windows-1252", "{\\rtf1 M\\'fcller\\'80}", Ansi("Müller€")},
      {"unicode characters skip their replacement", "{\\rtf1\\uc1 Gr\\u246?\\u223?e}", Ansi("Größe")},
      {"\\uc2 skips two, a negative \\u counts from 65536", "{\\rtf1\\uc2 a\\u-4064xyb}", "a?b"},
      {"a character outside the code page becomes ?", "{\\rtf1 \\u1046?x}", "?x"},
      {"escaped braces and backslash", "{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
      {"symbols", "{\\rtf1 a\\tab b\\~c\\_d\\-e\\emdash\\bullet\\ldblquote q\\rdblquote}",
       "a\tb\xA0" "c-de\x97\x95\x93q\x94"},
      {"line breaks from words and escaped newlines", "{\\rtf1 a\\line b\\\nc\\row}", "a\r\nb\r\nc\r\n"},
      {"starred and field-instruction destinations are skipped",
       "{\\rtf1{\\*\\generator Writer;}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}} ok}", "Link ok"},
      {"binary data is skipped", "{\\rtf1 {\\pict\\bin4 {}}\\}x}", "x"},
      {"a control word ends at its space", "{\\rtf1\\b bold\\b0  two}", "bold two"},
      {"text after the document's end is not part of it", "{\\rtf1 in}out", "in"},
      {"blanks before the header", "  \r\n{\\rtf1 a}", "a"},
      {"raw line ends inside are not text", "{\\rtf1 a\r\nb}", "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(RtfToText(c.rtf), c.text) << c.name;
}

TEST(RtfText, PlainTextComesBackUnchanged) {
  for (const std::string& text : {std::string(""), std::string("Nur Text\r\nzwei {Zeilen} \\par"),
                                 std::string("{\\rt kein RTF}"), std::string("\0{\\rtf1 x}", 10)}) {
    // Only "{\rtf", optionally after blanks, makes text RTF. A leading NUL or "{\rt " does not,
    // and text that is not RTF is returned byte for byte.
    EXPECT_FALSE(IsRtf(text)) << text;
    EXPECT_EQ(RtfToText(text), text);
  }
  EXPECT_TRUE(IsRtf(" {\\rtf1}"));
}

TEST(RtfText, DamagedDocumentsEndWithoutError) {
  // Incomplete or invalid escapes keep their characters as text ("4", "zz"). Text after the top
  // group's closing brace is ignored. An oversized \bin consumes the rest of the input, and huge
  // numeric parameters end as a single "?".
  const TRtfCase cases[] = {
      {"cut inside a control word", "{\\rtf1 ab\\pa", "ab"},
      {"cut after a backslash", "{\\rtf1 ab\\", "ab"},
      {"cut inside a hex byte", "{\\rtf1 ab\\'4", "ab4"},
      {"bad hex digits", "{\\rtf1 a\\'zzb}", "azzb"},
      {"too many closing braces", "{\\rtf1 a}}}b", "a"},
      {"\\bin longer than the rest", "{\\rtf1 a\\bin99999999999999 b}", "a"},
      {"huge parameters", "{\\rtf1\\uc99999999999999999 \\u99999999999999999x}", "?"},
      {"a very long control word", "{\\rtf1 \\" + std::string(1000, 'a') + " x}", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(RtfToText(c.rtf), c.text) << c.name;
}

TEST(RtfText, DeepNestingIsBounded) {
  const int depth = kMaxRtfDepth * 4;
  std::string rtf = "{\\rtf1 a";
  for (int i = 0; i < depth; ++i) rtf += "{x";
  for (int i = 0; i < depth; ++i) rtf += "}";
  rtf += "b}";
  // The input is four times as deep as the limit; its closing braces still balance, so "b" after
  // them is read again.
  const std::string text = RtfToText(rtf);
  // Groups within the limit keep their text; deeper ones are passed over.
  EXPECT_EQ(text, "a" + std::string(kMaxRtfDepth - 2, 'x') + "b");
}

}  // namespace
}  // namespace sp
