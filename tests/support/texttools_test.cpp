/*
 * Tests the text helpers: splitting with part limits, case-insensitive replacing, shortening from
 * the left, copying between streams, parsing numbers with the process's decimal separator, the ELF
 * hash and generated GUIDs and numbers. Each test works on values in memory.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/files.h"
#include "support/formatting.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {
namespace {

using Parts = std::vector<std::string>;

TEST(TextTools, SplitText) {
  struct Case {
    std::string_view separator, text;
    int maxCount, fixedCount;
    Parts expected;
  };
  // A trailing empty part is dropped; maxCount caps the parts and leaves the remainder unsplit in
  // the last one, fixedCount pads with empty parts or cuts to exactly that many; maxCount -1 gives
  // none, an empty separator the whole text.
  const Case cases[] = {
      {";", "a;;b;", 0, 0, {"a", "", "b"}},
      {";", "a;;b;", 2, 0, {"a", ";b;"}},
      {";", "a;;b;", 0, 5, {"a", "", "b", "", ""}},
      {";", "a;;b;", 0, 2, {"a", ""}},
      {";", "a;;b;", 1, 0, {"a;;b;"}},
      {";", ";a", 0, 0, {"", "a"}},
      {";", "", 0, 0, {}},
      {";", "", 0, 2, {"", ""}},
      {";", "a;b", -1, 0, {}},
      {"", "a;b", 0, 0, {"a;b"}},
      {"<>", "6066<>A<><>x", 0, 0, {"6066", "A", "", "x"}},
      {"ab", "xABy", 0, 0, {"xABy"}},  // case-sensitive
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitText(c.separator, c.text, c.maxCount, c.fixedCount), c.expected) << c.text << " " << c.maxCount;
}

TEST(TextTools, ReplaceTextAll) {
  struct Case {
    std::string text, from, to, expected;
  };
  // Matching is case-insensitive by the code page's pairs: 0x9A finds 0x8A, while ß never matches
  // "SS".
  const Case cases[] = {
      {"aXbxc", "x", "-", "a-b-c"},
      {"aaa", "a", "aa", "aaaaaa"},  // inserted text is not rescanned
      {"abc", "", "z", "abc"},
      {Ansi("Straße GRÖßE größe GRÖSSE"), Ansi("größe"), "x", Ansi("Straße x x GRÖSSE")},
      {"\x8A\x9A", "\x9A", "s", "ss"},
      {"\xDF", "\xFF", "y", "\xDF"},  // ß has no upper case partner
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceTextAll(c.text, c.from, c.to), c.expected) << c.text;
}

TEST(TextTools, ShortenLeft) {
  const std::string fifty = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
  ASSERT_EQ(fifty.size(), 50u);
  // 50 bytes over a limit of 40 keep the last 41 bytes behind "..", 43 in all.
  const std::string shortened = ShortenLeft(fifty, 40);
  EXPECT_EQ(shortened.size(), 43u);
  EXPECT_EQ(shortened, ".." + fifty.substr(9));
  EXPECT_EQ(ShortenLeft("abc", 3), "abc");
  EXPECT_EQ(ShortenLeft("abcd", 0), "..d");
}

TEST(TextTools, CopyStreamDataWritesAtTheTargetStartWithoutTruncating) {
  TMemoryStream source("hello");
  TMemoryStream target("0123456789");
  source.SetPosition(3);
  // With false the whole source is written from its start, whatever its position, and both streams
  // end at position 0.
  CopyStreamData(source, target, false);
  EXPECT_EQ(target.Bytes(), "hello56789");
  EXPECT_EQ(target.Position(), 0);
  EXPECT_EQ(source.Position(), 0);

  source.SetPosition(3);
  // With true only the bytes from the source's position, "lo", are written, over the start of the
  // target.
  CopyStreamData(source, target, true);
  EXPECT_EQ(target.Bytes(), "lollo56789");
  EXPECT_EQ(source.Position(), 5);

  TMemoryStream empty;
  target.SetPosition(4);
  CopyStreamData(empty, target, false);
  EXPECT_EQ(target.Position(), 4);  // nothing to copy: nothing happens
}

TEST(TextTools, NumbersAndFlags) {
  // TextToFloatDef reads with this separator, trims spaces and gives 0 for text that is no number.
  FormatSettings().DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(TextToFloatDef("1,5"), 1.5);
  EXPECT_DOUBLE_EQ(TextToFloatDef(" -2,25 "), -2.25);
  EXPECT_DOUBLE_EQ(TextToFloatDef("abc"), 0.0);
  EXPECT_DOUBLE_EQ(TextToFloatDef(""), 0.0);
  EXPECT_TRUE(IsOneText("1"));
  EXPECT_FALSE(IsOneText("1 "));
  EXPECT_FALSE(IsOneText("01"));
}

TEST(TextTools, ElfHashKnownValues) {
  EXPECT_EQ(ElfHash(""), 0);
  EXPECT_EQ(ElfHash("A"), 65);
  // Worked: 'A' is 65; shifting it 4 bits gives 1040, plus 'B' 66 is 1106.
  EXPECT_EQ(ElfHash("AB"), 1106);
  EXPECT_EQ(ElfHash("0123456789ABCDEF"), 187553398);
  EXPECT_EQ(ElfHash("3F2504E0-4F89-11D3-9A0C-0305E82C3301"), 218172961);
  // With bytes taken as signed the 0xFF bytes would give another value.
  EXPECT_EQ(ElfHash("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"), 4335);  // bytes count unsigned
}

TEST(TextTools, GuidsAndUniqueNumbers) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string guid = NewGuidText();
    ASSERT_EQ(guid.size(), 36u);
    for (size_t k = 0; k < guid.size(); ++k) {
      // Hyphens at 8, 13, 18 and 23; the rest must be digits or upper-case hex.
      if (k == 8 || k == 13 || k == 18 || k == 23) ASSERT_EQ(guid[k], '-') << guid;
      else ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(guid[k])) || (guid[k] >= 'A' && guid[k] <= 'F')) << guid;
    }
    seen.insert(guid);
    const int32_t n = NewUniqueNumber();
    EXPECT_GE(n, 0);
    // Numbers lie in 0 to 2^28 - 1.
    EXPECT_LT(n, 1 << 28);
  }
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace sp
