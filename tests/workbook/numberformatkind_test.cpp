// The date-time test of number formats, on the format texts that workbooks
// carry: units in quotes and escaped, colour, condition and locale tags,
// elapsed time, the built-in formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbook/numberformatkind.h"

namespace sp {
namespace {

struct FormatCase {
  std::string text;
  bool isDateTime;
};

const std::vector<FormatCase> kFormats = {
    // Units and other literal text
    {"0.00\" mm\"", false},
    {"0.0\\m\\m", false},
    {"#,##0\" mm\"", false},
    {"#,##0.00\" MM\"", false},
    {"0\" Stück/yy\"", false},
    {"0.00 \\m\\m;[Red]-0.00 \\m\\m", false},
    {"m\"x\"m", false},  // codes either side of a literal do not join
    {"0_m_m", false},
    {"0*m*m", false},
    {"0\"mm", false},  // an unterminated quote runs to the end
    // Brackets that are not codes
    {"[Red]0.00", false},
    {"[<=100]0;0.00", false},
    {"[$-409]0.00", false},
    {"[$mm-407]0", false},  // a currency symbol in a locale tag
    {"[DBNum1]0", false},
    {"[Blue", false},
    // Numbers without any date code
    {"General", false},
    {"0.00E+00", false},
    {"#,##0.00 €", false},
    {"@", false},
    {"", false},
    {"d", false},
    {"m/d", false},
    {"h:m:s", false},
    // Dates and times
    {"dd.mm.yyyy", true},
    {"DD.MM.YYYY", true},
    {"yyyy-mm-dd", true},
    {"d/m/yy", true},
    {"[$-409]mmm yy", true},
    {"[$-F800]dddd, mmmm dd, yyyy", true},
    {"[Red]dd.mm.yyyy", true},
    {"hh:mm", true},
    {"\"am \"dd.mm.", true},
    {"dd\\.mm\\.yyyy", true},
    // Elapsed time counts, bracket and all
    {"[h]:mm", true},
    {"[mm]:ss", true},
    {"[MM]:ss", true},
    {"[ss]", false},  // elapsed seconds alone: no dd, mm or yy
    {"[hh]", false},
    // The built-in formats' texts
    {"m/d/yy", true},
    {"d-mmm-yy", true},
    {"d-mmm", true},
    {"mmm-yy", true},
    {"h:mm AM/PM", true},
    {"h:mm:ss AM/PM", true},
    {"h:mm", true},
    {"h:mm:ss", true},
    {"m/d/yy h:mm", true},
    {"mm:ss", true},
    {"[h]:mm:ss", true},
    {"mm:ss.0", true},
    {"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", false},
    {"($#,##0.00_);[Red]($#,##0.00)", false},
};

TEST(NumberFormatKind, DateTimeCodesOutsideLiteralsAndTags) {
  for (const FormatCase& c : kFormats) {
    EXPECT_EQ(IsDateTimeFormat(c.text), c.isDateTime) << c.text;
    // The readers hold format texts as UTF-16 too.
    EXPECT_EQ(IsDateTimeFormat(std::u16string(c.text.begin(), c.text.end())), c.isDateTime) << c.text;
  }
}

TEST(NumberFormatKind, NonAsciiCharactersAreNeverCodes) {
  EXPECT_FALSE(IsDateTimeFormat("0.00\xC2\xA0\xE2\x80\x94"));  // UTF-8
  EXPECT_FALSE(IsDateTimeFormat(u"0 \u043C\u043C"));           // Cyrillic "мм"
  EXPECT_TRUE(IsDateTimeFormat(u"dd\u00A0mm"));
}

TEST(NumberFormatKind, BuiltInDateTimeFormats) {
  std::vector<int32_t> dates;
  for (int32_t id = -1; id <= 200; ++id)
    if (IsBuiltInDateTimeFormat(id)) dates.push_back(id);
  EXPECT_EQ(dates, (std::vector<int32_t>{14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47}));
}

}  // namespace
}  // namespace sp
