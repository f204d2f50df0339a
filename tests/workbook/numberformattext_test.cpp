// Cell texts under Excel number format codes, one case per feature of the
// codes, in the German default formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/formatting.h"
#include "workbook/numberformattext.h"

namespace sp {
namespace {

// DateTime serial in the 1900 system, used for the weekday and month names below.
constexpr double kMonday = 45306;  // 15.01.2024
// One second as a fraction of a day, the unit of date-time serials.
constexpr double kSecond = 1.0 / 86400;

struct FormatTextCase {
  std::string code;
  TCellValue value;
  std::string text;
};

// Number and DateTime are distinct kinds; the date case with Number(-1) shows that a negative
// serial falls back to plain text.
TCellValue Number(double value) { return TCellValue::Number(value); }
TCellValue Date(double value) { return TCellValue::DateTime(value); }

// Worked cases: "#,##0," divides by 1000, so 1234567 gives 1234.567, shown as 1.235. "0%" gives
// 12.5, rounded to 13. 13:30:59.6 rounds up to 13:31:00. A single section keeps the value's sign
// next to its literal minus, giving "--1,5". "[ss]" counts 0.01 × 86400 = 864 seconds.
const std::vector<FormatTextCase> kCases = {
    // Placeholders, separators, scaling
    {"00000", Number(471), "00471"},
    {"00000", TCellValue::Integer(471), "00471"},
    {"#,##0.00", Number(1234.5), "1.234,50"},
    {"#,##0,", Number(1234567), "1.235"},
    {"??0.0#", Number(5.25), "5,25"},
    {"0%", Number(0.125), "13%"},
    {"0.0%", Number(0.125), "12,5%"},
    {"0.00E+00", Number(12345), "1,23E+04"},
    {"General", Number(1.5), "1,5"},
    {"General\" kg\"", Number(-2), "-2 kg"},
    // Literal text, spacing, fills, brackets
    {"0.00\" mm\"", Number(12.5), "12,50 mm"},
    {"0.0\\m\\m", Number(3), "3,0mm"},
    {"0_);(0)", Number(5), "5 "},
    {"* #,##0", Number(1234), "1.234"},
    {"[Red]-0.0", Number(1.5), "-1,5"},
    {"[<=100]0.0", Number(5), "5,0"},
    {"#,##0.00 [$\x80-407]", Number(5), "5,00 \x80"},
    {"0 \\\"x\\\"", Number(2), "2 \"x\""},
    // Sections
    {"0.0;[Red]-0.0", Number(-1.5), "-1,5"},
    {"0.0;(0.0)", Number(-1.5), "(1,5)"},
    {"[Red]-0.0", Number(-1.5), "--1,5"},
    {"0;-0;\"null\"", Number(0), "null"},
    {"0;;", Number(-5), ""},
    {"0;\"minus\"", Number(-5), "minus"},
    // Dates and times
    {"dd.mm.yyyy", Date(kMonday), "15.01.2024"},
    {"[$-407]d.m.yy", Date(kMonday), "15.1.24"},
    {"mmm yy", Date(kMonday), "Jan 24"},
    {"dddd, d. mmmm yyyy", Date(kMonday), "Montag, 15. Januar 2024"},
    {"ddd mmmmm", Date(kMonday), "Mo J"},
    {"yyyy-mm-dd hh:mm", Date(kMonday + 0.5625), "2024-01-15 13:30"},
    {"h:mm AM/PM", Date(kMonday + 0.5625), "1:30 PM"},
    {"h:mm a/p", Date(0.25), "6:00 a"},
    {"hh:mm:ss", Date(0.5625 + 59.6 * kSecond), "13:31:00"},
    {"mm:ss.0", Date(90.3 * kSecond), "01:30,3"},
    {"[h]:mm", Date(1.5625), "37:30"},
    {"[mm]:ss", Date(0.5 / 24), "30:00"},
    {"[ss]", Number(0.01), "864"},
    // Texts
    {"@", TCellValue::Text(u"abc"), "abc"},
    {"\"Nr. \"@", TCellValue::Text(u"7"), "Nr. 7"},
    {"0;-0;0;\"<\"@\">\"", TCellValue::Text(u"x"), "<x>"},
    {"0.00", TCellValue::Text(u"x"), "x"},
    {"@", Number(1.5), "1,5"},
    // What cannot be shown keeps the plain text
    {"# ?/?", Number(1.5), "1,5"},
    {"dd.mm.yyyy", Number(-1), "-1"},
    {"", Number(1.5), "1,5"},
    {"0.00", TCellValue::Boolean(true), "True"},
    {"0.00", TCellValue(), ""},
};

// Resets the global settings so the expectations use the default comma decimal and point thousands
// separators.
TEST(NumberFormatText, ShowsEachCodeAsTheSheetDoes) {
  FormatSettings() = TFormatSettings();
  for (const FormatTextCase& c : kCases)
    EXPECT_EQ(NumberFormatText(c.value, c.code), c.text) << "code " << c.code;
}

// Settings are global, so they are reset before and after; the later tests expect the defaults.
TEST(NumberFormatText, FollowsTheRegionalSeparators) {
  FormatSettings() = TFormatSettings();
  FormatSettings().DecimalSeparator = '.';
  FormatSettings().ThousandSeparator = ',';
  EXPECT_EQ(NumberFormatText(Number(1234.5), "#,##0.00"), "1,234.50");
  EXPECT_EQ(NumberFormatText(Date(90.3 * kSecond), "mm:ss.0"), "01:30.3");
  FormatSettings() = TFormatSettings();
}

TEST(NumberFormatText, OverlongOrBrokenCodesNeverFail) {
  FormatSettings() = TFormatSettings();
  // A code one character longer than kMaxFormatCode is not applied; the number keeps its plain
  // text "1,5".
  EXPECT_EQ(NumberFormatText(Number(1.5), std::string(kMaxFormatCode + 1, '0')), "1,5");
  // Cut-off codes, empty sections and overlong month codes must give some text without throwing.
  for (const char* code : {"\"", "[", "\\", "_", "*", "0;", ";;;;;", "[h", "E+", "0E+", "[$", "mmmmmmmm"})
    EXPECT_NO_THROW(NumberFormatText(Date(kMonday), code)) << code;
}

}  // namespace
}  // namespace sp
