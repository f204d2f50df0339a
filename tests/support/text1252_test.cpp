/*
 * Tests the conversions between single-byte code-page text, UTF-8 and UTF-16, and the code-page
 * case table, comparison, search and trimming built on them. Every non-NUL byte must survive both
 * round trips. Every UTF-16 unit outside the surrogates must map to its byte or "?", wherever it
 * stands in a string. Characters without a byte, and malformed input, must each become a "?".
 */
#include "support/text1252.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

// The loop starts at 1, so the string holds bytes 1 to 255 once each and NUL takes no part in the
// round trips.
TEST(Text1252, EveryByteSurvivesUtf8AndUtf16RoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
  EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(all)), all);
}

// Each UTF-16 unit outside the surrogates, alone and at each place among
// others, gives the byte the code page has for it or "?".
TEST(Text1252, EveryUtf16UnitBecomesItsByteOrAQuestionMark) {
  // Surrogate units are skipped here because a lone surrogate is checked separately below.
  for (char32_t u = 0; u <= 0xFFFF; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    // A negative result means the code page has no byte for the unit, so "?" is expected.
    const int byte = CodePointToAnsi(u);
    const char expected = byte < 0 ? '?' : static_cast<char>(byte);
    const std::u16string alone(1, static_cast<char16_t>(u));
    ASSERT_EQ(Utf16ToAnsi(alone), std::string(1, expected)) << static_cast<uint32_t>(u);
    // Positions 0 to 4 of a string with the non-ASCII "ü" at index 4, so the unit is checked
    // before, after and in place of a multi-byte neighbour; the last "v" is never replaced.
    for (size_t at = 0; at < 5; ++at) {
      std::u16string text = u"wxyz\u00FCv";
      std::string ansi = "wxyz\xFCv";
      text[at] = static_cast<char16_t>(u);
      ansi[at] = expected;
      ASSERT_EQ(Utf16ToAnsi(text), ansi) << static_cast<uint32_t>(u) << " at " << at;
    }
  }
}

TEST(Text1252, KnownCharacters) {
  EXPECT_EQ(AnsiToUtf8("\x80"), "\u20AC");
  EXPECT_EQ(AnsiToUtf8("M\xE4rz \xDF"), "M\u00E4rz \u00DF");
  EXPECT_EQ(Utf8ToAnsi("\u0160\u0153\u2122"), "\x8A\x9C\x99");
  // The literal is split so the hex escape does not take the following "c" and "k" as digits.
  EXPECT_EQ(Ansi("Stück"), "St\xFC" "ck");
}

TEST(Text1252, UnrepresentableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToAnsi("a\u4E2Db"), "a?b");                 // CJK
  EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80"), "?");           // emoji: one character
  EXPECT_EQ(Utf8ToAnsi("x\xC3"), "x?");                     // truncated
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF!"), "?" "?!");             // overlong lead, stray continuation
  EXPECT_EQ(Utf8ToAnsi("\xED\xA0\x80z"), "?z");             // encoded surrogate
  EXPECT_EQ(Utf16ToAnsi(u"a\U0001F600b"), "a?b");           // surrogate pair: one "?"
  EXPECT_EQ(Utf16ToAnsi(std::u16string(1, char16_t(0xDC00)) + u"c"), "?c");  // lone surrogate
}

// A text is invalid exactly where Utf8ToUtf16 has to put in a "?".
TEST(Text1252, Utf8ToUtf16AndItsValidityTest) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
    bool valid;
  };
  const Case cases[] = {
      {"", u"", true},
      {"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", u"Größe €", true},
      {"\xF0\x9F\x98\x80!", u"\U0001F600!", true},      // beyond the BMP: a surrogate pair
      {"a\xC3", u"a?", false},                            // truncated
      {"\xC0\xAF", u"??", false},                          // overlong
      {"\xED\xA0\x80", u"?", false},                      // a surrogate
      {"\xF4\x90\x80\x80", u"?", false},                  // beyond U+10FFFF
      {"\x80x", u"?x", false},                            // a lone continuation byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(IsValidUtf8(c.utf8), c.valid) << c.utf8;
  }
}

// The table is indexed by byte value; upper-case partners may lie in 0x80 to 0x9F, as 0x9A to 0x8A
// shows.
TEST(Text1252, UpperTableFollowsTheCodePage) {
  EXPECT_EQ(UpperTable['a'], 'A');
  EXPECT_EQ(UpperTable[0xE4], 0xC4);  // ä
  EXPECT_EQ(UpperTable[0xF7], 0xF7);  // division sign stays
  EXPECT_EQ(UpperTable[0xDF], 0xDF);  // ß has no single upper case
  EXPECT_EQ(UpperTable[0x9A], 0x8A);
  EXPECT_EQ(UpperTable[0x9C], 0x8C);
  EXPECT_EQ(UpperTable[0x9E], 0x8E);
  EXPECT_EQ(UpperTable[0xFF], 0x9F);
  EXPECT_EQ(UpperTable[0xB5], 0xB5);  // micro sign unchanged
  EXPECT_EQ(AnsiLowerCase("\xC4NDERUNG"), "\xE4nderung");
}

TEST(Text1252, CaseInsensitiveComparison) {
  EXPECT_TRUE(SameText(Ansi("ÄNDERUNG"), Ansi("änderung")));
  EXPECT_FALSE(SameText("abc", "abcd"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_EQ(CompareText("Abc", "aBC"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  EXPECT_EQ(FindText("Hello World", "WORLD"), 6u);
  // An empty needle gives npos, not 0.
  EXPECT_EQ(FindText("abc", ""), std::string_view::npos);
}

TEST(Text1252, TrimRemovesBytesOneToThirtyTwo) {
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
  // NUL is not in the trimmed range, so a leading NUL stays.
  EXPECT_EQ(Trim(std::string_view("\0x", 2)), std::string_view("\0x", 2));
}

}  // namespace
}  // namespace sp
