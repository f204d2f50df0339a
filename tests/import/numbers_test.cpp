// Quantities, prices and discounts the host reads as numbers in the regional
// form: what the transfer's report says of each value, and what the lines
// hold with and without readable numbers.
#include <gtest/gtest.h>

#include <tuple>

#include "import/numbertext.h"
#include "import/transfer.h"
#include "import/workbookfixture.h"
#include "support/text1252.h"
#include "testing/decimalseparator.h"
#include "workbook/spreadsheet.h"

namespace sp {
namespace {

// The lookup never finds an article, so every line is built from the sheet's cells alone.
class TNoArticles : public IArticleLookup {
 public:
  std::optional<TArticle> Find(TArticleField, std::string_view) override { return std::nullopt; }
};

// Column A the description, B the quantity, C the price.
TImportRule PriceRule(int32_t from, int32_t to, const std::string& price = "C") {
  // From and to are 1-based sheet rows, both included. `price` may carry fixed text, as in "(ca.
  // )C".
  TImportRule rule;
  rule[rcSheet] = "Liste";
  rule[rcFromRow] = std::to_string(from);
  rule[rcToRow] = std::to_string(to);
  rule[rcDescription1] = "A";
  rule[rcStock] = "B";
  rule[rcPrice] = price;
  rule[rcIgnoreWords] = "Summe";
  return rule;
}

struct TTransferred {
  TDXFDataStack Lines;
  TTransferReport Report;
  // The texts of the report's number entries.
  std::vector<std::string> Findings() const {
    std::vector<std::string> texts;
    for (const TReportEntry& entry : Report.Entries)
      if (entry.Reason == TReportReason::NumberValue) texts.push_back(ReasonText(entry));
    return texts;
  }
};

// ReadableNumbers switches on conversion of numbers written in another form; the report collects a
// finding for each value that is not a plain regional number.
TTransferred Transfer(const TSheetTexts& texts, const std::vector<TImportRule>& rules, bool readable) {
  TNoArticles articles;
  TTransferred result;
  TTransferOptions options;
  options.ReadableNumbers = readable;
  result.Lines = BuildOrderLines(rules, texts, articles, 19, nullptr, &result.Report, options);
  return result;
}

// Each price alone in its rule, so each is its own column.
TEST(Numbers, EachPriceReadsOrIsReported) {
  const std::string euro = Ansi(" €");
  const struct {
    std::string value;
    std::string finding;    // without readable numbers; "" for none
    std::string converted;  // the price with readable numbers
    std::string findingConverting;
  } cases[] = {
      {"12,50", "", "12,50", ""},
      {"12.50", Ansi("Preis «12.50» ist im Format mit Dezimalpunkt"), "12,50",
       Ansi("Preis «12.50» ist im Format mit Dezimalpunkt, übernommen als «12,50»")},
      {"1.234,50", Ansi("Preis «1.234,50» hat Tausendertrennzeichen"), "1234,50",
       Ansi("Preis «1.234,50» hat Tausendertrennzeichen, übernommen als «1234,50»")},
      {"1,234.50", Ansi("Preis «1,234.50» ist im Format mit Dezimalpunkt und hat Tausendertrennzeichen"), "1234,50",
       Ansi("Preis «1,234.50» ist im Format mit Dezimalpunkt und hat Tausendertrennzeichen, übernommen als «1234,50»")},
      {"1.234", Ansi("Preis «1.234» ist mehrdeutig (Dezimal- oder Tausendertrennzeichen)"), "1.234",
       Ansi("Preis «1.234» ist mehrdeutig (Dezimal- oder Tausendertrennzeichen)")},
      {"12,50" + euro, Ansi("Preis «12,50 €» hat eine Währung"), "12,50",
       Ansi("Preis «12,50 €» hat eine Währung, übernommen als «12,50»")},
      {"EUR 12,50", Ansi("Preis «EUR 12,50» hat eine Währung"), "12,50",
       Ansi("Preis «EUR 12,50» hat eine Währung, übernommen als «12,50»")},
      {"ca. 5", Ansi("Preis «ca. 5» ist keine Zahl"), "ca. 5", Ansi("Preis «ca. 5» ist keine Zahl")},
      {"", "", "", ""},
      {"-3", "", "-3", ""},
      {"1E3", "", "1E3", ""},
      {Ansi("½"), Ansi("Preis «½» ist keine Zahl"), Ansi("½"), Ansi("Preis «½» ist keine Zahl")},
      {"5 Stk", Ansi("Preis «5 Stk» hat eine Einheit"), "5", Ansi("Preis «5 Stk» hat eine Einheit, übernommen als «5»")},
  };
  // Row 1 is the header. After each push, rows.size() is the new case's 1-based row, so each rule
  // covers exactly that row and no two values share a column vote.
  std::vector<std::vector<std::string>> rows = {{"Bezeichnung", "Menge", "Preis"}};
  std::vector<TImportRule> rules;
  for (const auto& c : cases) {
    rows.push_back({"Teil", "1", c.value});
    rules.push_back(PriceRule(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows.size())));
  }
  const TWorkbookFixture workbook({{"Liste", rows}});
  // Both modes run on the same workbook, so only the option differs.
  for (const bool readable : {false, true}) {
    const TTransferred result = Transfer(workbook.Texts(), rules, readable);
    ASSERT_EQ(result.Lines.Count(), std::size(cases));
    size_t entry = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
      const auto& c = cases[i];
      // Without conversion the price is written exactly as the cell shows it.
      EXPECT_EQ(result.Lines[i].Einzelbetrag, readable ? c.converted : c.value) << c.value;
      const std::string& finding = readable ? c.findingConverting : c.finding;
      // The line's entry, then its number entry.
      ASSERT_EQ(result.Report.Entries[entry++].Reason, TReportReason::Transferred) << c.value;
      if (finding.empty()) continue;
      ASSERT_LT(entry, result.Report.Entries.size());
      const TReportEntry& number = result.Report.Entries[entry++];
      EXPECT_EQ(ReasonText(number), finding);
      // Row i+2, because case i sits below the header in row 1.
      EXPECT_EQ(RowsText(number), std::to_string(i + 2));
      EXPECT_EQ(number.Column, 2);  // where a double-click leads
    }
    EXPECT_EQ(entry, result.Report.Entries.size());
    // Nine cases have findings without conversion. With it, six convert and three stay unreadable:
    // "1.234", "ca. 5" and "½".
    EXPECT_EQ(result.Report.LinesWithNonNumbers, readable ? 3u : 9u);
    EXPECT_EQ(result.Report.NumbersConverted, readable ? 6u : 0u);
  }
}

// A rule's values convert only when its whole column reads one way; rows
// that give no line do not count.
TEST(Numbers, AColumnConvertsWhenItReadsOneWay) {
  // For "both marks" the column mixes decimal forms, so "12.50" stays. The currency on "7,25 EUR"
  // is still dropped, because that does not depend on the marks. A comma before three digits may
  // group, so it only converts when the column agrees.
  const struct {
    const char* name;
    std::vector<std::string> prices;
    std::vector<std::string> written;
  } cases[] = {
      {"decimal points", {"12.50", "1,234.50", "3"}, {"12,50", "1234,50", "3"}},
      {"a point and a grouping point", {"1.234", "12.50"}, {"1.234", "12.50"}},
      {"both marks", {"12.50", "1.234,50", "7,25 EUR"}, {"12.50", "1.234,50", "7,25"}},
      {"a comma that may group beside a point", {"1,234", "12.50"}, {"1,234", "12.50"}},
      {"a comma that may group beside commas", {"1,234", "1.000,50"}, {"1,234", "1000,50"}},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> rows = {{"Bezeichnung", "Menge", "Preis"}};
    for (const std::string& price : c.prices) rows.push_back({"Teil", "1", price});
    // Only the "decimal points" case puts a comma-decimal sum in the sum row. It would contradict
    // that column, but "Summe" is an ignored word.
    rows.push_back({"Summe", "", c.name[0] == 'd' ? "1.234,50" : ""});  // ignored: no line, no vote
    const TWorkbookFixture workbook({{"Liste", rows}});
    const TTransferred result =
        Transfer(workbook.Texts(), {PriceRule(2, static_cast<int32_t>(rows.size()))}, true);
    std::vector<std::string> written;
    for (size_t i = 0; i < result.Lines.Count(); ++i) written.push_back(result.Lines[i].Einzelbetrag);
    EXPECT_EQ(written, c.written) << c.name;
  }
  // "1.234" is ambiguous, so the column cannot read one way. "12.50" is then reported as
  // inconsistent with its column instead of being converted.
  const TWorkbookFixture mixed({{"Liste", {{}, {"Teil", "", "1.234"}, {"Teil", "", "12.50"}}}});
  EXPECT_EQ(Transfer(mixed.Texts(), {PriceRule(2, 3)}, true).Findings(),
            (std::vector<std::string>{
                Ansi("Preis «1.234» ist mehrdeutig (Dezimal- oder Tausendertrennzeichen)"),
                Ansi("Preis «12.50» ist im Format mit Dezimalpunkt (Spalte uneinheitlich)")}));
}

// Number cells are written from their value with readable numbers, whatever
// their format shows; without, as the preview shows them.
TEST(Numbers, NumberCellsAreWrittenFromTheirValue) {
  TWorkbookFixture workbook({{"Liste", {{}, {"Teil"}, {"Teil"}, {"Teil"}}}});
  TSpreadSheets& sheets = workbook.Sheets();
  sheets.SetNumberFormats({"", "#,##0.00 \"EUR\"", "0.00"});
  TSpreadSheetCells& cells = sheets.Items(0).Cells;
  // The arguments are column, 0-based row, number format index, alignment and value. The fixture's
  // "Teil" rows are rows 1–3, sheet rows 2–4.
  cells.SetCell(2, 1, 1, taRightJustify, TCellValue::Number(1234.5));
  cells.SetCell(2, 2, 2, taRightJustify, TCellValue::Integer(7));
  // Column B, the quantity, with format "0.00": shown as "1,23", while the value reads "1,234".
  cells.SetCell(1, 3, 2, taRightJustify, TCellValue::Number(1.234));
  cells.SetCell(2, 3, 0, taRightJustify, TCellValue::Text(u"12.50"));
  const TSheetTexts formatted(sheets, true);
  const auto prices = [&](bool readable, const std::string& source) {
    TImportRule rule = PriceRule(2, 4, source);
    const TTransferred result = Transfer(formatted, {rule}, readable);
    std::vector<std::string> written;
    for (size_t i = 0; i < result.Lines.Count(); ++i)
      written.push_back(result.Lines[i].Einzelbetrag + "|" + result.Lines[i].Stueck);
    return std::make_tuple(written, result.Findings());
  };
  using TTexts = std::vector<std::string>;
  // Without conversion the formatted texts are written and vote. "1.234,50 EUR" and "12.50" then
  // disagree, so both are reported, while "7,00" is plain.
  EXPECT_EQ(prices(false, "C"), std::make_tuple(TTexts{"1.234,50 EUR|", "7,00|", "12.50|1,23"},
                                                TTexts{Ansi("Preis «1.234,50 EUR» hat Tausendertrennzeichen und hat "
                                                            "eine Währung (Spalte uneinheitlich)"),
                                                       Ansi("Preis «12.50» ist im Format mit Dezimalpunkt (Spalte "
                                                            "uneinheitlich)")}));
  // The number cells no longer vote, so the text's column reads one way.
  EXPECT_EQ(prices(true, "C"),
            std::make_tuple(TTexts{"1234,5|", "7|", "12,50|1,234"},
                            TTexts{Ansi("Preis «12.50» ist im Format mit Dezimalpunkt, übernommen als «12,50»")}));
  // With fixed text around it the value is the text, not the cell.
  EXPECT_EQ(std::get<0>(prices(true, "(ca. )C")), (TTexts{"ca. 1.234,50 EUR|", "ca. 7,00|", "ca. 12.50|1,234"}));
}

TEST(Numbers, TheOtherRegionalFormTurnsTheFindingsAround) {
  // The decimal separator is a point for this scope only, so the comma form becomes the finding
  // and the conversions write points.
  const DecimalSeparatorScope point('.');
  TNumberColumn column;
  for (const char* value : {"12,50", "1.234,50"}) column.Add(value);
  EXPECT_EQ(NumberIssuesText(CheckNumber("12,50", column, true).Issues),
            "ist im Format mit Dezimalkomma");
  EXPECT_EQ(CheckNumber("12,50", column, true).Converted, "12.50");
  EXPECT_EQ(CheckNumber("1.234,50", column, true).Converted, "1234.50");
  // In this form "12.5" is a plain number.
  EXPECT_EQ(CheckNumber("12.5", column, true).Issues, 0);
}

TEST(Numbers, LongAndOddTextsEndInAFinding) {
  TNumberColumn column;
  const std::string digits(10000, '7');
  const std::string longPrice = "12.50 " + std::string(10000, 'x');
  // Very long digit runs, long trailing text, an overflowing exponent, two points, a doubled
  // currency and a lone minus must each give an issue and no conversion. Each value is added to
  // the column before its check.
  for (const std::string& value : {digits, longPrice, std::string("1e999"), std::string("1.2.3"),
                                   std::string("12,50 EUR EUR"), std::string("-")}) {
    column.Add(value);
    const TNumberCheck check = CheckNumber(value, column, true);
    EXPECT_NE(check.Issues, 0) << value.substr(0, 20);
    EXPECT_TRUE(check.Converted.empty()) << value.substr(0, 20);
  }
}

}  // namespace
}  // namespace sp
