/*
 * Tests how a rule's from and to rows become a row range, and how TSheetRuleMarks turns a list of
 * rules into marks for one sheet of the workbook texts. Each mark carries the rule's index, its
 * colour slot, its 0-based first and last row, and a flag for each column it marks. AtCell and
 * AtRow then find the mark that covers a given cell or row.
 */
#include "import/rulemarks.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "import/workbookfixture.h"

namespace sp {
namespace {

// "Liste": 5 rows, columns A..D; "Zweite": 2 rows, column A.
const std::vector<TSheetFixture> kWorkbook = {
    {"Liste", {{"Pos", "Menge", "Text", "Preis"}, {"1", "2", "Schraube", "1,5"}, {"2"}, {"3"}, {"4", "", "Ende"}}},
    {"Zweite", {{"x"}, {"y"}}},
};

// Builds a rule from the four fields these tests vary; the description defaults to column C, so a
// rule marks at least that column.
TImportRule Rule(const std::string& sheet, const std::string& from, const std::string& to,
                 const std::string& description1 = "C") {
  TImportRule rule;
  rule[rcSheet] = sheet;
  rule[rcFromRow] = from;
  rule[rcToRow] = to;
  rule[rcDescription1] = description1;
  return rule;
}

// An empty or zero bound takes the other's value, as in "0".."5" giving 5..5. Two empty bounds, or
// a bound that is not a number, give an unnamed range. A reversed range is still named.
TEST(RuleRowRangeTest, FromAndToStandInForEachOther) {
  const struct {
    const char* from;
    const char* to;
    TRuleRowRange expected;
  } cases[] = {
      {"2", "4", {2, 4, true}}, {"3", "", {3, 3, true}}, {"", "5", {5, 5, true}}, {"0", "5", {5, 5, true}},
      {"", "", {0, 0, false}},  {"x", "", {0, 0, false}}, {"9", "4", {9, 4, true}}, {"-2", "1", {-2, 1, true}},
  };
  for (const auto& c : cases) {
    const TRuleRowRange range = RuleRowRange(Rule("Liste", c.from, c.to));
    EXPECT_EQ(std::tie(range.First, range.Last, range.Named), std::tie(c.expected.First, c.expected.Last, c.expected.Named))
        << c.from << ".." << c.to;
  }
  // RuleRowRange keeps 9..4 as given, and HasRows is what rejects it; 4..4 is one row.
  EXPECT_FALSE(RuleRowRange(Rule("Liste", "9", "4")).HasRows());
  EXPECT_TRUE(RuleRowRange(Rule("Liste", "4", "4")).HasRows());
}

// Each mark as (rule, colour slot, first row, last row, marked columns).
using TMarkRow = std::tuple<int32_t, int32_t, int32_t, int32_t, std::vector<int32_t>>;

// Turns the flag per column into the list of marked column indices, so each case can state its
// columns briefly.
std::vector<TMarkRow> Rows(const TSheetRuleMarks& marks) {
  std::vector<TMarkRow> rows;
  for (const TRuleMark& mark : marks.Marks()) {
    std::vector<int32_t> columns;
    for (size_t c = 0; c < mark.Columns.size(); ++c)
      if (mark.Columns[c]) columns.push_back(static_cast<int32_t>(c));
    rows.emplace_back(mark.Rule, mark.ColourSlot, mark.FirstRow, mark.LastRow, columns);
  }
  return rows;
}

// Rows in the sheet are 1-based and rows in a mark are 0-based, so "2".."3" becomes 1..2. Column
// letters are read case-blind, which is why "d( EUR)" marks D. Text in parentheses marks no
// column. In the last case the rule with no sheet gives no mark, yet the third rule keeps its
// index 2 and colour slot 2: the slot follows the rule's place in the list, not the count of
// marks.
TEST(SheetRuleMarksTest, MarksTheRowsAndColumnsEachRuleReads) {
  const TWorkbookFixture workbook(kWorkbook);
  TImportRule full = Rule("Liste", "2", "3", "C,(Nr. )");
  full[rcPos] = "A";
  full[rcPrice] = "d( EUR)";
  full[rcTax] = "B";  // never read, never marked
  full[rcArticleNumber] = "Q";  // a column the sheet lacks
  const struct {
    const char* name;
    std::vector<TImportRule> rules;
    int32_t sheet;
    std::vector<TMarkRow> expected;
  } cases[] = {
      {"columns named, case-blind", {full}, 0, {{0, 0, 1, 2, {0, 2, 3}}}},
      {"range clamped to the sheet", {Rule("Liste", "-3", "99")}, 0, {{0, 0, 0, 4, {2}}}},
      {"from alone", {Rule("Liste", "4", "")}, 0, {{0, 0, 3, 3, {2}}}},
      {"to alone", {Rule("Liste", "", "2")}, 0, {{0, 0, 1, 1, {2}}}},
      {"no rows, or to before from", {Rule("Liste", "", ""), Rule("Liste", "4", "2")}, 0, {}},
      {"wholly beyond the sheet", {Rule("Liste", "6", "9"), Rule("Liste", "-5", "0")}, 0, {}},
      {"unknown sheet, or one in other letter case", {Rule("Fehlt", "1", "2"), Rule("liste", "1", "2")}, 0, {}},
      {"other sheet's rules left out", {Rule("Zweite", "1", "2", "A"), Rule("Liste", "1", "1")}, 1, {{0, 0, 0, 1, {0}}}},
      {"fixed text alone marks rows only", {Rule("Liste", "1", "2", "(Fix)")}, 0, {{0, 0, 0, 1, {}}}},
      {"two rules two colours",
       {Rule("Liste", "1", "2", "A"), Rule("", "1", "2"), Rule("Liste", "2", "5", "B")},
       0,
       {{0, 0, 0, 1, {0}}, {2, 2, 1, 4, {1}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(TSheetRuleMarks(c.rules, workbook.Texts(), c.sheet)), c.expected) << c.name;
}

// With kRuleColourSlots + 1 rules, the last one wraps back to slot 0. The first rule covers rows
// 0..2 in columns C and D. Every other rule covers only row 2, column D, so cell (2, 3) is claimed
// by all of them, and AtCell gives rule 0.
TEST(SheetRuleMarksTest, ColoursCycleAndTheFirstRuleWinsACell) {
  const TWorkbookFixture workbook(kWorkbook);
  std::vector<TImportRule> rules(kRuleColourSlots + 1, Rule("Liste", "3", "3", "D"));
  rules.front() = Rule("Liste", "1", "3", "C,D");
  const TSheetRuleMarks marks(rules, workbook.Texts(), 0);
  ASSERT_EQ(marks.Marks().size(), rules.size());
  EXPECT_EQ(marks.Marks().back().ColourSlot, 0);
  EXPECT_EQ(marks.Marks()[kRuleColourSlots - 1].ColourSlot, kRuleColourSlots - 1);

  ASSERT_NE(marks.AtCell(2, 3), nullptr);
  EXPECT_EQ(marks.AtCell(2, 3)->Rule, 0);
  EXPECT_EQ(marks.AtCell(0, 2)->Rule, 0);
  EXPECT_EQ(marks.AtCell(3, 2), nullptr);  // below every range
  EXPECT_EQ(marks.AtCell(0, 0), nullptr);  // a column no rule reads
  EXPECT_EQ(marks.AtCell(0, 99), nullptr);
  ASSERT_NE(marks.AtRow(1), nullptr);
  EXPECT_EQ(marks.AtRow(1)->Rule, 0);
  EXPECT_EQ(marks.AtRow(4), nullptr);
  EXPECT_TRUE(TSheetRuleMarks().Empty());
}

}  // namespace
}  // namespace sp
