/*
 * Tests how a rule text is cut into source items and how those items are evaluated against sheet
 * texts. ParseSourceItems splits a comma-separated rule into items of prefix, column and suffix.
 * EvaluateSource reads each item's column in a 1-based row of sheet 0 and joins the results; most
 * of its tests use a TWorkbookFixture as the workbook. The last two tests check TSheetTexts
 * directly: its HoldsNumber and IsBlank probes against the full cell text, and the alignment it
 * reports for each kind of value.
 */
#include "import/sourceitems.h"

#include <gtest/gtest.h>

#include "support/text1252.h"
#include "import/workbookfixture.h"
#include "workbook/spreadsheet.h"

namespace sp {
namespace {

// One rule text and the items ParseSourceItems must give for it, compared as a whole vector so
// that count and order both matter.
struct TParseCase {
  const char* ruleText;
  std::vector<TSourceItem> items;
};

// The cases trace the cutting: a leading bracket becomes the prefix, the text up to the next
// bracket the column, and only the first bracketed text after it the suffix, so "A(x)(y)" keeps
// "x". Items that trim to nothing are dropped, so "B,, \t ,C," gives two. Blanks around commas go,
// but a blank after ")" stays in the column. An unclosed bracket takes the rest as suffix, even at
// the start, and a lone ")" stays in the column.
TEST(ParseSourceItems, CutsPrefixColumnAndSuffix) {
  // Exactly 100 characters, so the added "YZ" is cut off, and the "(s)" after it is lost with
  // them.
  const std::string hundredX(100, 'X');
  const TParseCase cases[] = {
      {"", {}},
      {"A", {{"", "A", ""}}},
      {"D( m\xB3)", {{"", "D", " m\xB3"}}},
      {"(Nr. )A", {{"Nr. ", "A", ""}}},
      {"(a)B(c)", {{"a", "B", "c"}}},
      {" B , C ", {{"", "B", ""}, {"", "C", ""}}},
      {"B,, \t ,C,", {{"", "B", ""}, {"", "C", ""}}},
      {"(Fix)", {{"Fix", "", ""}}},
      {"(Nr. ) A", {{"Nr. ", " A", ""}}},
      {"A(x)(y)", {{"", "A", "x"}}},
      {"A( m", {{"", "A", " m"}}},
      {"(unclosed", {{"", "", "unclosed"}}},
      {"A)", {{"", "A)", ""}}},
  };
  for (const TParseCase& c : cases) EXPECT_EQ(ParseSourceItems(c.ruleText), c.items) << c.ruleText;
  // At most 100 characters follow a prefix.
  EXPECT_EQ(ParseSourceItems("(p)" + hundredX + "YZ(s)"), (std::vector<TSourceItem>{{"p", hundredX, ""}}));
}

// One sheet whose 1-based row 3 holds 4711, Schraube, M8 and 12 in A to D and 12 again in AB, and
// whose row 4 holds 4712, an empty B and M8.
class EvaluateSourceTest : public ::testing::Test {
 protected:
  // The two empty rows come first, so the data lands in rows 3 and 4 under the row numbers
  // Evaluate passes; the fixture skips empty texts, so row 4's B stays an empty cell.
  EvaluateSourceTest() : workbook_({{"Tabelle1", {{}, {}, Row3(), {"4712", "", "M8"}}}}) {}

  // Filling index 27 makes column AB exist, so a two-letter column name can be read.
  static std::vector<std::string> Row3() {
    std::vector<std::string> row3(28);
    row3[0] = "4711";
    row3[1] = "Schraube";
    row3[2] = "M8";
    row3[3] = "12";
    row3[27] = "12";  // AB
    return row3;
  }

  // Puts ruleText into the rule's rcDescription1 entry and evaluates it on sheet 0 for the given
  // field name; "colbz1" is the name that reads that entry, as the FEHLER test shows.
  std::string Evaluate(const std::string& ruleText, int32_t row, std::string_view field = "colbz1") {
    TImportRule rule;
    rule[rcDescription1] = ruleText;
    return EvaluateSource(workbook_.Texts(), 0, rule, field, row);
  }

  TWorkbookFixture workbook_;
};

// Read together, the cases show items joined by one blank each, an empty cell still taking its
// place and keeping its suffix, and no blanks left at either end. A column the sheet lacks gives
// nothing, not even its prefix. Column names are matched in any letter case.
TEST_F(EvaluateSourceTest, JoinsItemsWithBlanksAndFixedTexts) {
  struct TCase {
    const char* ruleText;
    int32_t row;
    const char* expected;
  } const cases[] = {
      {"B,C", 3, "Schraube M8"},
      {"B,C", 4, "M8"},
      {"A,B,C", 4, "4712  M8"},  // an empty cell keeps its blank
      {"B(x),C", 4, "x M8"},
      {"D( m\xB3)", 3, "12 m\xB3"},
      {"AB( m\xB3)", 3, "12 m\xB3"},
      {"ab( m\xB3)", 3, "12 m\xB3"},
      {"(Nr. )A", 3, "Nr. 4711"},
      {"(Nr. ) A", 3, ""},  // the blank after ")" belongs to the column name
      {"B,ZZ,IW", 3, "Schraube"},  // no such columns
      {"", 3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Evaluate(c.ruleText, c.row), c.expected) << c.ruleText << " row " << c.row;
}

// Inside the sheet, which holds rows 1 to 4 here, a fixed text with no column is followed by the
// row number. Rows 0 and 5 lie outside, so only the text remains there, and column items there
// give nothing.
TEST_F(EvaluateSourceTest, FixedTextAloneMatchesTheRowNumbers) {
  EXPECT_EQ(Evaluate("(Fix)", 3), "Fix3");
  EXPECT_EQ(Evaluate("(Pos )", 4), "Pos 4");
  EXPECT_EQ(Evaluate("B,(Nr. )", 3), "Schraube Nr. 3");
  // Outside the sheet the row-number column is empty too.
  EXPECT_EQ(Evaluate("(Fix)", 5), "Fix");
  EXPECT_EQ(Evaluate("(Fix)", 0), "Fix");
  EXPECT_EQ(Evaluate("B,C", 5), "");
  // A negative row gives an empty result instead of a failure.
  EXPECT_EQ(Evaluate("B,C", -1), "");
}

// The field name is matched exactly, letter case included. An unknown name makes the whole result
// the text FEHLER, not an empty string.
TEST_F(EvaluateSourceTest, AnUnknownRuleColumnGivesFehler) {
  EXPECT_EQ(Evaluate("B", 3, "colxyz"), "FEHLER");
  EXPECT_EQ(Evaluate("B", 3, "COLBZ1"), "FEHLER");
  EXPECT_EQ(Evaluate("B", 3, "colbz1"), "Schraube");
}

// The sheet is built directly because the fixture writes only texts. Under the regional format
// these tests expect, 1.5 shows with a comma and true shows as True. A new sheet with no caption
// set is named Arbeitsblatt1.
TEST(EvaluateSource, SheetTextsShowNumbersInTheRegionalFormat) {
  TSpreadSheets sheets;
  TSpreadSheet& sheet = sheets.Items(sheets.AddSheet());
  // SetCell takes the column before the row, so these are A1 and B1, which rule row 1 reads below.
  sheet.Cells.SetCell(0, 0, -1, taLeftJustify, TCellValue::Number(1.5));
  sheet.Cells.SetCell(1, 0, -1, taLeftJustify, TCellValue::Boolean(true));
  const TSheetTexts texts(sheets);
  TImportRule rule;
  rule[rcStock] = "A,B";
  EXPECT_EQ(texts.Caption(0), "Arbeitsblatt1");
  EXPECT_EQ(EvaluateSource(texts, 0, rule, "colstock", 1), "1,5 True");
}

// The probes agree with the texts they spare making.
TEST(SheetTexts, ProbesAgreeWithTheTexts) {
  TSpreadSheets sheets;
  TSpreadSheet& sheet = sheets.Items(sheets.AddSheet());
  const std::vector<std::pair<TCellValue, bool>> cells = {  // value, holds a number
      {TCellValue::Number(1.5), true}, {TCellValue::Integer(-3), true}, {TCellValue::DateTime(45000), false},
      {TCellValue::Boolean(false), false}, {TCellValue::Text(u"12"), false}, {TCellValue::Text(u" \t\r"), false},
      {TCellValue::Text(u""), false}, {TCellValue::Text(std::u16string_view(u"\0", 1)), false}, {TCellValue(), false}};
  for (size_t i = 0; i < cells.size(); ++i)
    sheet.Cells.SetCell(static_cast<int32_t>(i), 0, -1, taLeftJustify, TCellValue(cells[i].first));
  for (const bool formatted : {false, true}) {
    const TSheetTexts texts(sheets, formatted);
    // The loop runs one column past the filled cells, so an empty cell is checked as well.
    for (int32_t column = 0; column <= static_cast<int32_t>(cells.size()); ++column) {
      const bool number = column < static_cast<int32_t>(cells.size()) && cells[static_cast<size_t>(column)].second;
      EXPECT_EQ(texts.HoldsNumber(0, column, 0), number) << column;
      EXPECT_EQ(texts.IsBlank(0, column, 0), Trim(texts.CellText(0, column, 0)).empty()) << column;
    }
    EXPECT_TRUE(texts.IsBlank(0, 0, 5));
    // Column -1 lies outside the sheet and must report no number rather than fail.
    EXPECT_FALSE(texts.HoldsNumber(0, -1, 0));
  }
}

// As a spreadsheet shows them: numbers and dates right, truth values
// centred, texts left, unless the cell's own alignment says otherwise.
TEST(SheetTexts, AlignCellsAsASpreadsheetShowsThem) {
  struct TCase {
    TCellValue Value;
    TAlignment Own;
    TAlignment Shown;
  };
  // Each case that stores taLeftJustify gets its kind's alignment. The cases that store right and
  // centre keep them, so a stored left alignment does not override the default.
  const std::vector<TCase> cases = {
      {TCellValue::Number(1.5), taLeftJustify, taRightJustify},
      {TCellValue::Integer(-3), taLeftJustify, taRightJustify},
      {TCellValue::DateTime(45000), taLeftJustify, taRightJustify},
      {TCellValue::Boolean(true), taLeftJustify, taCenter},
      {TCellValue::Text(u"12"), taLeftJustify, taLeftJustify},
      {TCellValue::Text(u"Preis"), taRightJustify, taRightJustify},
      {TCellValue::Number(2), taCenter, taCenter},
  };
  TSpreadSheets sheets;
  TSpreadSheet& sheet = sheets.Items(sheets.AddSheet());
  for (size_t i = 0; i < cases.size(); ++i)
    sheet.Cells.SetCell(static_cast<int32_t>(i), 0, -1, cases[i].Own, TCellValue(cases[i].Value));
  const TSheetTexts texts(sheets);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(texts.CellAlignment(0, static_cast<int32_t>(i), 0), cases[i].Shown) << i;
  // An empty cell and a column outside the sheet both fall back to left.
  EXPECT_EQ(texts.CellAlignment(0, 0, 1), taLeftJustify);  // an empty cell
  EXPECT_EQ(texts.CellAlignment(0, -1, 0), taLeftJustify);
}

}  // namespace
}  // namespace sp
