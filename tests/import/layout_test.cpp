/*
 * Tests the capture of an import rule's header texts, their encoding as text and back, and the
 * fitting of stored rules to a workbook whose layout has changed. Each workbook is a one-sheet
 * fixture built from rows. StoredFrom pairs a rule with the headers captured from the layout the
 * rule was made on. Fit then runs FitStoredRules against a changed layout. The tests compare the
 * kind of fit, the adapted rule cells and the change texts, then cover refusals, foreign layouts
 * and rules stored without headers.
 */
#include "import/ruleadaptation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/ruleheaders.h"
#include "import/workbookfixture.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {
namespace {

using TRows = std::vector<std::vector<std::string>>;

// A supplier's offer: a letterhead, the header in row 3, three articles and
// a sum row.
const TRows kOffer = {
    {"Muster GmbH", "", "Angebot 4711"},
    {},
    {"Pos", "Art.-Nr.", "Bezeichnung", "Menge", "Einheit", "EP", "GP"},
    {"1", "A-100", "Schraube", "10", "St", "0,35", "3,50"},
    {"2", "B-200", "Mutter", "20", "St", "0,10", "2,00"},
    {"3", "C-300", "Scheibe", "5", "St", "0,05", "0,25"},
    {"", "", "Summe", "", "", "", "5,75"},
};

// Rows 4 to 6 are kOffer's three articles, counted from 1, under the header in row 3. The
// parenthesised text in the unit cell is fixed text around column E; fitting moves only the
// letter, as the inserted-column case shows with "(Einh. )F".
TImportRule OfferRule() {
  TImportRule rule;
  rule[rcSheet] = "Tabelle1";
  rule[rcFromRow] = "4";
  rule[rcToRow] = "6";
  rule[rcPos] = "A";
  rule[rcArticleNumber] = "B";
  rule[rcDescription1] = "C";
  rule[rcStock] = "D";
  rule[rcUnit] = "(Einh. )E";
  rule[rcPrice] = "F";
  rule[rcIgnoreWords] = "Summe";
  return rule;
}

// The captured headers can be nullopt, for example when the rule's sheet is missing; the pair is
// stored as it is.
std::vector<TStoredRule> StoredFrom(const TRows& rows, const TImportRule& rule) {
  TWorkbookFixture workbook({{"Tabelle1", rows}});
  return {{rule, CaptureRuleHeaders(rule, workbook.Texts())}};
}

// The sheet keeps the name "Tabelle1", so only the rows' layout differs from the stored one.
TRulesFit Fit(const std::vector<TStoredRule>& stored, const TRows& now) {
  TWorkbookFixture workbook({{"Tabelle1", now}});
  return FitStoredRules(stored, workbook.Texts());
}

// Column is 0-based, and rows before index 2 (the letterhead) are left alone. Shorter rows are
// padded with empty cells so the insert position exists. The header row gets `header`, and every
// later row, the sum row included, gets "7". With column 4, "Einheit" moves from E to F and "EP"
// from F to G.
TRows WithColumnInserted(TRows rows, size_t column, const std::string& header) {
  for (size_t row = 2; row < rows.size(); ++row) {
    std::vector<std::string>& cells = rows[row];
    if (cells.size() < column) cells.resize(column);
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(column), row == 2 ? header : std::string("7"));
  }
  return rows;
}

// The header row is the row just above FromRow. TextOf takes a 0-based column: 3 is D, "Menge",
// and column 9 lies past the seven header cells.
TEST(RuleHeaders, CapturesTheHeaderRowAboveTheRulesRowsAndItsTable) {
  TWorkbookFixture workbook({{"Tabelle1", kOffer}});
  const std::optional<TRuleHeaders> headers = CaptureRuleHeaders(OfferRule(), workbook.Texts());
  ASSERT_TRUE(headers);
  EXPECT_EQ(headers->HeaderRow, 3);
  EXPECT_EQ(headers->LastArticleRow, 6);
  ASSERT_EQ(headers->Columns.size(), 7u);
  EXPECT_EQ(*headers->TextOf(3), "Menge");
  EXPECT_EQ(headers->TextOf(9), nullptr);

  TImportRule noRows = OfferRule();
  noRows[rcFromRow] = noRows[rcToRow] = "";
  TImportRule noSheet = OfferRule();
  noSheet[rcSheet] = "Fehlt";
  // Without a row range, or with a sheet the workbook lacks, nothing can be captured.
  for (const TImportRule& rule : {noRows, noSheet}) EXPECT_FALSE(CaptureRuleHeaders(rule, workbook.Texts()));
}

// Column 27 is written as AB (A is 0, Z is 25, AA is 26), which is why the mutations below edit
// "AB=".
TEST(RuleHeaders, TheSecondLineTextReadsBackAndNothingElseDoes) {
  TRuleHeaders headers;
  headers.HeaderRow = 7;
  headers.LastArticleRow = 40;
  headers.Columns = {{0, "Pos"}, {27, "Preis (\x80) = EP"}};
  const std::string text = EncodeRuleHeaders(headers);
  EXPECT_EQ(DecodeRuleHeaders(text), headers);
  // Each damaged text must decode to nullopt as a whole: empty or foreign text, a truncated text,
  // header row 0, a malformed column name, column A given twice, or an extra entry appended.
  for (const std::string& bad : {std::string(), std::string("Langtext einer Regel"), text.substr(0, 20),
                                 ReplaceTextAll(text, "R=7", "R=0"), ReplaceTextAll(text, "AB=", "A1="),
                                 ReplaceTextAll(text, "AB=", "A="), text + "\r\nAC="})
    EXPECT_EQ(DecodeRuleHeaders(bad), std::nullopt) << bad;
}

TEST(FitStoredRules, RulesFollowTheirHeaders) {
  const std::vector<TStoredRule> stored = StoredFrom(kOffer, OfferRule());
  TRows moved = kOffer;
  // Two empty rows after the letterhead put the header in row 5, so the article rows 4–6 become
  // 6–8.
  moved.insert(moved.begin() + 1, 2, std::vector<std::string>{});
  TRows longer = kOffer;
  // Inserted before the sum row, the new articles end the table at row 8. The stored ToRow matched
  // the old last article row, so it follows to 8.
  longer.insert(longer.begin() + 6, {{"4", "D-400", "Nagel", "100", "St", "0,01", "1,00"},
                                     {"5", "E-500", "Dübel", "50", "St", "0,02", "1,00"}});
  TRows renamed = kOffer;
  // The rule keeps column D, but the rename still shows up as a change text.
  renamed[2][3] = "Anzahl";

  const struct {
    const char* name;
    TRows now;
    TFitKind kind;
    // Only the rule cells that differ from OfferRule are listed; each is overwritten into the
    // expected rule below.
    std::vector<std::pair<TRuleColumn, std::string>> cells;  // expected, the rest as stored
    std::vector<std::string> changes;
  } cases[] = {
      {"unchanged", kOffer, TFitKind::Exact, {}, {}},
      {"a column inserted", WithColumnInserted(kOffer, 4, "Rabatt"), TFitKind::Adapted,
       {{rcUnit, "(Einh. )F"}, {rcPrice, "G"}},
       {Ansi("Spalte «Einheit» jetzt F statt E"), Ansi("Spalte «EP» jetzt G statt F")}},
      {"the header two rows lower", moved, TFitKind::Adapted, {{rcFromRow, "6"}, {rcToRow, "8"}},
       {"Kopfzeile jetzt Zeile 5 statt 3"}},
      {"more articles", longer, TFitKind::Adapted, {{rcToRow, "8"}}, {"Zeile bis jetzt 8 statt 6"}},
      {"a header renamed to a synonym", renamed, TFitKind::Adapted, {},
       {Ansi("Spalte «Menge» heißt jetzt «Anzahl»")}},
  };
  for (const auto& c : cases) {
    const TRulesFit fit = Fit(stored, c.now);
    // The refusal text is streamed so that an unexpected kind explains itself.
    EXPECT_EQ(fit.Kind, c.kind) << c.name << ": " << fit.Refusal;
    TImportRule expected = OfferRule();
    for (const auto& [column, text] : c.cells) expected[column] = text;
    ASSERT_EQ(fit.Rules.size(), 1u) << c.name;
    EXPECT_EQ(fit.Rules[0], expected) << c.name;
    EXPECT_EQ(fit.Changes, c.changes) << c.name;
  }
}

// A range the clerk ended before the table's end stays where it ended.
TEST(FitStoredRules, ARangeEndedOnPurposeOnlyMovesWithItsHeader) {
  // Row 5 ends the range before the table's last article row, 6.
  TImportRule rule = OfferRule();
  rule[rcToRow] = "5";
  TRows longer = kOffer;
  // One empty row on top moves the header to row 4, so the range shifts to 5–6.
  longer.insert(longer.begin(), std::vector<std::string>{});
  // Index 7 lies just before the sum row, so the table now ends at row 8. The range's end still
  // only shifts by one, to 6.
  longer.insert(longer.begin() + 7, std::vector<std::string>{"4", "D-400", "Nagel", "100", "St", "0,01", "1,00"});
  const TRulesFit fit = Fit(StoredFrom(kOffer, rule), longer);
  EXPECT_EQ(fit.Kind, TFitKind::Adapted);
  ASSERT_EQ(fit.Rules.size(), 1u);
  EXPECT_EQ(fit.Rules[0][rcFromRow], "5");
  EXPECT_EQ(fit.Rules[0][rcToRow], "6");
}

TEST(FitStoredRules, DoubtfulColumnsAreRefusedAndOtherLayoutsAreForeign) {
  TRows numberGone = kOffer;
  // Removing column B from the header row on makes "Art.-Nr.", which the rule reads, vanish.
  for (size_t row = 2; row < numberGone.size(); ++row) numberGone[row].erase(numberGone[row].begin() + 1);
  // A second "Bezeichnung" in column A pushes the old one from C to D. The header then appears
  // twice and neither copy sits at C.
  TRows twice = WithColumnInserted(kOffer, 0, "Bezeichnung");
  // The headers share nothing with kOffer's, so the layout counts as another supplier's and gives
  // no refusal text.
  TRows other = {{"Lieferant Zwei"}, {"Artikel", "Text", "Stk", "Preis"}, {"X1", "Bolzen", "3", "1,00"}};

  const struct {
    const char* name;
    TRows now;
    TFitKind kind;
    std::string refusal;
  } cases[] = {
      {"a header the rules read is gone", numberGone, TFitKind::Refused, Ansi("Die Spalte «Art.-Nr.» gibt es nicht mehr.")},
      {"a header in two columns, neither the old one", twice, TFitKind::Refused,
       Ansi("Die Spalte «Bezeichnung» steht mehrfach in der Kopfzeile.")},
      {"another supplier's headers", other, TFitKind::Foreign, ""},
  };
  // No rules come back for any of these kinds.
  for (const auto& c : cases) {
    const TRulesFit fit = Fit(StoredFrom(kOffer, OfferRule()), c.now);
    EXPECT_EQ(fit.Kind, c.kind) << c.name;
    EXPECT_EQ(fit.Refusal, c.refusal) << c.name;
    EXPECT_TRUE(fit.Rules.empty()) << c.name;
  }
}

// With no captured headers the rule cannot be checked. It is returned unchanged even though a
// column was inserted at B.
TEST(FitStoredRules, RulesStoredWithoutHeadersAreTakenAsTheyAre) {
  const std::vector<TStoredRule> stored = {{OfferRule(), std::nullopt}};
  const TRulesFit fit = Fit(stored, WithColumnInserted(kOffer, 1, "Neu"));
  EXPECT_EQ(fit.Kind, TFitKind::Unchecked);
  EXPECT_EQ(fit.Rules, std::vector<TImportRule>{OfferRule()});
}

}  // namespace
}  // namespace sp
