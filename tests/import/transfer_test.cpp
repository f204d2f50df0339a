/*
 * Tests BuildOrderLines and TransferRules, which turn import rules (a sheet, a row range and
 * column items) over a workbook's texts into order lines, look up each line's article through an
 * IArticleLookup, and fill a data grid. TFakeArticles records every lookup and can be made to
 * throw. TransferTest builds the fixture workbook for each test and hands its texts to every
 * build. The tests cover row choosing, progress, the fields of a line, pairings, decimal
 * separators, refused ranges, the transfer report, and grid filling, where an empty or refused
 * transfer leaves the old rows in place.
 */
#include "import/transfer.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "datagrid/griddata.h"
#include "frame/orderlines.h"
#include "testing/decimalseparator.h"
#include "testing/progressrecorder.h"
#include "import/workbookfixture.h"

namespace sp {
namespace {

// Find returns the first record whose chosen field equals the text exactly, so of the two A-100
// records only Id 17 is ever found. The call is recorded in asked before fail is checked, so a
// throwing lookup is still counted; closed counts Close calls.
class TFakeArticles : public IArticleLookup {
 public:
  struct TRecord {
    std::string artn, bzk;
    TArticle article;
  };
  std::vector<TRecord> records;
  bool fail = false;
  std::vector<std::pair<TArticleField, std::string>> asked;
  int closed = 0;

  void Close() override { ++closed; }

  std::optional<TArticle> Find(TArticleField field, std::string_view text) override {
    asked.emplace_back(field, text);
    if (fail) throw Exception("lookup failed");
    for (const TRecord& r : records) {
      // Any field other than ArticleNumber and ShortText is compared with the article's Id.
      const std::string& value = field == TArticleField::ArticleNumber ? r.artn
                                 : field == TArticleField::ShortText   ? r.bzk
                                                                       : r.article.Id;
      if (value == text) return r.article;
    }
    return std::nullopt;
  }
};

// Columns A..I: Pos, Menge, Einheit, Bezeichnung, Zusatz, ArtNr, Langtext, Preis, Rabatt.
const std::vector<TSheetFixture> kWorkbook = {
    {"Liste",
     {
         {"Pos", "Menge", "Einh", "Bezeichnung", "Zusatz", "ArtNr", "Langtext", "Preis", "Rabatt"},
         {"1", "2", "St", "Schraube", "M8", "A-100", "Lang 1", "", "5"},
         {"2", "10", "m", "Kabel", "3x1,5", "X-999", "", "2,50", ""},
         {"", "", "", "Zwischensumme"},
         {"3", "1", "", "Mutter"},
         {"4", "1", "", "Teil Summe"},
         {"5", "", "", "\xDC" "BERTRAG"},
         {"6", "", "", "\xFC" "bertrag seite 2"},
         {},
         {"7", "", "", "D\xFC" "bel"},
     }},
    {"Zweite", {{}, {"", "", "", "Nagel"}}},
};

// From and to are texts as a user types them, so blanks and non-numbers can reach the transfer.
// Every other entry of the rule stays empty.
TImportRule Rule(const std::string& sheet, const std::string& from, const std::string& to,
                 const std::string& description1 = "D", const std::string& ignoreWords = "") {
  TImportRule rule;
  rule[rcSheet] = sheet;
  rule[rcFromRow] = from;
  rule[rcToRow] = to;
  rule[rcDescription1] = description1;
  rule[rcIgnoreWords] = ignoreWords;
  return rule;
}

TImportRule FullRule(const std::string& from, const std::string& to) {
  TImportRule rule = Rule("Liste", from, to);
  rule[rcPos] = "A";
  rule[rcStock] = "B";
  rule[rcUnit] = "C";
  rule[rcDescription2] = "E";
  rule[rcArticleNumber] = "F";
  rule[rcLongText] = "G";
  rule[rcPrice] = "H";
  rule[rcDiscount] = "I";
  rule[rcTax] = "Z";  // never read
  return rule;
}

class TransferTest : public ::testing::Test {
 protected:
  // texts_ refers into workbook_, which is declared first and is therefore built before it. B-200
  // can only be found by its short text Mutter, since no sheet row holds that number.
  TransferTest() : workbook_(kWorkbook), texts_(workbook_.Texts()) {
    articles_.records = {{"A-100", "Schraube M8", {"17", 0.35}},
                         {"B-200", "Mutter", {"18", 12.5}},
                         {"A-100", "Doppelt", {"99", 1}}};
  }

  // Uses a tax rate of 19 unless told otherwise, with no progress and no report.
  TDXFDataStack Build(const std::vector<TImportRule>& rules, double taxRate = 19) {
    return BuildOrderLines(rules, texts_, articles_, taxRate);
  }

  static std::vector<std::string> Descriptions(const TDXFDataStack& lines) {
    std::vector<std::string> result;
    for (size_t i = 0; i < lines.Count(); ++i) result.push_back(lines[i].Bezeichnung1);
    return result;
  }

  TWorkbookFixture workbook_;
  const TSheetTexts& texts_;
  TFakeArticles articles_;
};

// Rows are 1-based and both ends are included. With only one end given, the rule covers that
// single row; with neither, it covers none. A text that is not a plain number, even "3 " with a
// trailing blank, counts as missing. The sheet Liste has rows 1 to 10, row 9 empty. Rows outside
// it give lines only through fixed text, and there without a row number.
TEST_F(TransferTest, RulesChooseSheetsAndRows) {
  using TLines = std::vector<std::string>;
  const struct {
    const char* name;
    std::vector<TImportRule> rules;
    TLines expected;
  } cases[] = {
      {"from only", {Rule("Liste", "3", "")}, {"Kabel"}},
      {"to only", {Rule("Liste", "", "5")}, {"Mutter"}},
      {"to before from", {Rule("Liste", "9", "4")}, {}},
      {"no rows", {Rule("Liste", "", "")}, {}},
      {"not a number counts as none", {Rule("Liste", "x", "3"), Rule("Liste", "3 ", "5")}, {"Kabel", "Mutter"}},
      {"sheet names are case-sensitive", {Rule("liste", "2", "3"), Rule("Fehlt", "2", "3")}, {}},
      {"rows without a description are dropped", {Rule("Liste", "8", "10")}, {"\xFC" "bertrag seite 2", "D\xFC" "bel"}},
      {"rows beyond the sheet are empty", {Rule("Liste", "10", "12")}, {"D\xFC" "bel"}},
      {"fixed text keeps rows beyond the sheet", {Rule("Liste", "10", "12", "D,(Fix)")}, {"D\xFC" "bel Fix10", "Fix", "Fix"}},
      {"rows before the first are empty", {Rule("Liste", "-1", "2")}, {"Bezeichnung", "Schraube"}},
      {"rules in order, repeated rules twice",
       {Rule("Liste", "2", "3"), Rule("Zweite", "2", "2"), Rule("Liste", "2", "3")},
       {"Schraube", "Kabel", "Nagel", "Schraube", "Kabel"}},
      {"ignore words in any letter case",
       {Rule("Liste", "2", "10", "D", "Summe,\xDC" "bertrag")},
       {"Schraube", "Kabel", "Mutter", "D\xFC" "bel"}},
      {"an ignore word keeps its blanks",
       {Rule("Liste", "2", "10", "D", " Summe")},
       {"Schraube", "Kabel", "Zwischensumme", "Mutter", "\xDC" "BERTRAG", "\xFC" "bertrag seite 2", "D\xFC" "bel"}},
      {"blank ignore words are skipped", {Rule("Liste", "2", "3", "D", "  ,,")}, {"Schraube", "Kabel"}},
  };
  // Ignore words match as substrings in any letter case, and their blanks are kept. "Summe" drops
  // rows 4 and 6, while " Summe" drops only row 6, because row 4 has no blank before it. A list of
  // only blanks and commas ignores nothing.
  for (const auto& c : cases) EXPECT_EQ(Descriptions(Build(c.rules)), c.expected) << c.name;
}

// The rows inside their sheets count, over all rules; rows beyond a sheet
// cost nothing. A refused transfer ends without reaching the total.
TEST_F(TransferTest, ReportsTheRowsDone) {
  using sp::testing::TProgressRecorder;
  // The totals count rows inside their sheets. Rows 2 to 10 give 9. Rows -3 to 12 cover all 10
  // rows of Liste and rows 1 to 5 cover the 2 rows of Zweite, giving 12. A missing sheet gives 0.
  const struct {
    const char* name;
    std::vector<TImportRule> rules;
    uint64_t total;
  } cases[] = {
      {"one rule", {Rule("Liste", "2", "10")}, 9},
      {"rules over two sheets and beyond", {Rule("Liste", "-3", "12"), Rule("Zweite", "1", "5")}, 12},
      {"no rows", {Rule("Fehlt", "1", "5")}, 0},
  };
  for (const auto& c : cases) {
    TProgressRecorder progress;
    BuildOrderLines(c.rules, texts_, articles_, 19, &progress);
    // The begin call comes first and the end call last, even when the build throws, as the refused
    // case below checks.
    EXPECT_EQ(progress.calls.front(), 'B') << c.name;
    EXPECT_EQ(progress.calls.back(), 'E') << c.name;
    progress.ExpectRisingTo(c.total);
    if (c.total > 0) {
      EXPECT_EQ(progress.reports.size(), c.total) << c.name;  // every row
    }
  }
  TProgressRecorder refused;
  // With fixed text, about two million rows before the sheet would each give a line, and the build
  // is expected to refuse them with EImportError.
  EXPECT_THROW(BuildOrderLines({Rule("Liste", "2", "3", "D,(Fix)"), Rule("Liste", "-2000000", "5", "D,(Fix)")}, texts_,
                               articles_, 19, &refused),
               EImportError);
  EXPECT_EQ(refused.calls.back(), 'E');
  EXPECT_LT(refused.reports.back().first, refused.reports.back().second);
}

// Trace: row 2's number A-100 finds article 17, and the empty sheet price takes the article's
// 0,35. Row 3's X-999 is not found, nor is Kabel, so the line keeps no marker, no Id and the sheet
// price 2,50. Row 5 has no number, so only Mutter is asked, which finds 18 with price 12,5.
TEST_F(TransferTest, LineTakesEveryColumnAndItsArticle) {
  const TDXFDataStack lines = Build({FullRule("2", "3"), FullRule("5", "5")}, 19);
  ASSERT_EQ(lines.Count(), 3u);
  // The fields in order: marker, article Id, position, quantity, unit, both descriptions, article
  // number, long text, tax, price and discount.
  const TDataLineStack byNumber = {"*",    "17",     "1",     "2",     "St",    "Schraube",
                                   "M8",   "A-100",  "Lang 1", "19,00", "0,35", "5"};
  const TDataLineStack notFound = {"", "", "2", "10", "m", "Kabel", "3x1,5", "X-999", "", "19,00", "2,50", ""};
  const TDataLineStack byShortText = {"*", "18", "3", "1", "", "Mutter", "", "", "", "19,00", "12,5", ""};
  EXPECT_EQ(lines[0], byNumber);
  EXPECT_EQ(lines[1], notFound);
  EXPECT_EQ(lines[2], byShortText);
  // By article number first, then by the first description; no number, no first lookup.
  const std::vector<std::pair<TArticleField, std::string>> asked = {
      {TArticleField::ArticleNumber, "A-100"},
      {TArticleField::ArticleNumber, "X-999"},
      {TArticleField::ShortText, "Kabel"},
      {TArticleField::ShortText, "Mutter"}};
  EXPECT_EQ(articles_.asked, asked);
  // One Close per build, after both rules, not one per rule.
  EXPECT_EQ(articles_.closed, 1);
}

// X-999 now finds article 20, so the line takes its Id and marker, but the sheet's own price 2,50
// is kept rather than the article's 99.
TEST_F(TransferTest, APriceFromTheSheetStays) {
  articles_.records.push_back({"X-999", "", {"20", 99}});
  const TDXFDataStack lines = Build({FullRule("3", "3")});
  ASSERT_EQ(lines.Count(), 1u);
  EXPECT_EQ(lines[0].Marker, "*");
  EXPECT_EQ(lines[0].ID_Artikel, "20");
  EXPECT_EQ(lines[0].Einzelbetrag, "2,50");
}

// A remembered pairing of the article number, or of the description when
// there is none, wins over both; one whose article is gone falls back.
TEST_F(TransferTest, APairingWinsOverTheArticleNumber) {
  // Trace: row 2's number A-100 pairs to 18, so the line takes 18's price 12,5. Row 3 has a
  // number, so its X-999 pairing to gone is used instead of the Kabel pairing, and the lookup
  // finds nothing. Row 5 has no number, so Mutter pairs to 17.
  const std::unordered_map<std::string, std::string> pairings = {
      {"A-100", "18"}, {"X-999", "gone"}, {"Kabel", "17"}, {"Mutter", "17"}};
  TTransferOptions options;
  // Only a pointer is stored, so the map must live until the build returns.
  options.Pairings = &pairings;
  TTransferReport report;
  const TDXFDataStack lines =
      BuildOrderLines({FullRule("2", "3"), FullRule("5", "5")}, texts_, articles_, 19, nullptr, &report, options);
  ASSERT_EQ(lines.Count(), 3u);
  EXPECT_EQ(lines[0].ID_Artikel, "18");
  EXPECT_EQ(lines[0].Einzelbetrag, "12,5");
  EXPECT_EQ(lines[1].ID_Artikel, "");  // paired by its number, whose article is gone
  EXPECT_EQ(lines[2].ID_Artikel, "17");
  std::vector<std::string> found;
  for (const TReportEntry& entry : report.Entries) found.push_back(ArticleText(entry.Article));
  EXPECT_EQ(found, (std::vector<std::string>{"Artikel gefunden \xFC" "ber Zuordnung", "Artikel nicht gefunden",
                                             "Artikel gefunden \xFC" "ber Zuordnung"}));
  EXPECT_EQ(report.ArticlesFound, 2u);
}

// A throwing lookup does not end the build: the line stays, with no marker, Id or price from an
// article.
TEST_F(TransferTest, AFailingLookupKeepsTheLineWithoutArticle) {
  articles_.fail = true;
  const TDXFDataStack lines = Build({FullRule("2", "2")});
  ASSERT_EQ(lines.Count(), 1u);
  EXPECT_EQ(lines[0].Marker, "");
  EXPECT_EQ(lines[0].ID_Artikel, "");
  EXPECT_EQ(lines[0].Einzelbetrag, "");
  EXPECT_EQ(lines[0].Bezeichnung1, "Schraube");
}

// DecimalSeparatorScope puts the separator in force for one case. The tax is written with two
// digits on each side of the separator, so 7 gives 07,00 and 0 gives 00,00. The price 12.5 of
// article 18 keeps its one decimal.
TEST_F(TransferTest, TaxAndPriceUseTheDecimalSeparatorInForce) {
  const struct {
    double rate;
    char separator;
    const char* tax;
    const char* price;
  } cases[] = {
      {19, ',', "19,00", "12,5"}, {7, ',', "07,00", "12,5"}, {7.5, '.', "07.50", "12.5"}, {0, ',', "00,00", "12,5"}};
  for (const auto& c : cases) {
    const DecimalSeparatorScope separator(c.separator);
    const TDXFDataStack lines = Build({FullRule("5", "5")}, c.rate);
    ASSERT_EQ(lines.Count(), 1u);
    EXPECT_EQ(lines[0].Steuer, c.tax) << c.rate;
    EXPECT_EQ(lines[0].Einzelbetrag, c.price) << c.rate;
  }
}

// With fixed text, every row up to two billion would become a line; the build throws, yet the
// lookup is still closed once.
TEST_F(TransferTest, RowsBeyondTheMapsCapacityAreRefused) {
  EXPECT_THROW(Build({Rule("Liste", "1", "2000000000", "(Fix)")}), EImportError);
  EXPECT_EQ(articles_.closed, 1);
  // Without fixed text the same range gives the sheet's rows only.
  EXPECT_EQ(Build({Rule("Liste", "8", "2000000000")}).Count(), 2u);
}

// Each reason of the report once, in the order the transfer meets them; the
// lines are those the same rules give without a report.
TEST_F(TransferTest, ReportSaysWhatEachRowGave) {
  TImportRule withNumber = Rule("Liste", "2", "4", "D", "Summe");
  withNumber[rcArticleNumber] = "F";
  const std::vector<TImportRule> rules = {
      withNumber,                          // 0: by number, not found, ignore word
      Rule("Liste", "5", "5"),             // 1: by description
      Rule("Liste", "9", "9"),             // 2: no description
      Rule("Liste", "10", "12", "D,(Fix)"),  // 3: a line, then two beyond the sheet
      Rule("Fehlt", "2", "3"),             // 4
      Rule("Liste", "9", "4"),             // 5
      Rule("Liste", "", ""),               // 6
      Rule("Liste", "-1", "0", "Q,(Fix)"),   // 7: a column the sheet lacks, a row before it
      Rule("", "2", "3"),                  // 8
      TImportRule{},                       // 9: an empty grid row says nothing
  };
  TTransferReport report;
  const TDXFDataStack lines = BuildOrderLines(rules, texts_, articles_, 19, nullptr, &report);
  // Asking for a report must not change the lines built.
  EXPECT_EQ(lines.Count(), Build(rules).Count());
  EXPECT_EQ(Descriptions(lines), Descriptions(Build(rules)));

  using TRow = std::tuple<int32_t, std::string, std::string, std::string>;  // rule, rows, reason, article
  std::vector<TRow> rows;
  for (const TReportEntry& entry : report.Entries) {
    rows.emplace_back(entry.Rule, RowsText(entry), ReasonText(entry), ArticleText(entry.Article));
  }
  const std::vector<TRow> expected = {
      {0, "2", "\xFC" "bernommen als Zeile 1", "Artikel gefunden \xFC" "ber Artikelnummer"},
      {0, "3", "\xFC" "bernommen als Zeile 2", "Artikel nicht gefunden"},
      {0, "4", "ignoriert: Wort \xABSumme\xBB", ""},
      {1, "5", "\xFC" "bernommen als Zeile 3", "Artikel gefunden \xFC" "ber Bezeichnung"},
      {2, "9", "ignoriert: keine Bezeichnung1", ""},
      {3, "10", "\xFC" "bernommen als Zeile 4", "Artikel nicht gefunden"},
      {3, "11-12", "\xFC" "bernommen als Zeilen 5-6 (au\xDF" "erhalb der Tabelle)", "Artikel nicht gefunden"},
      {4, "", "Tabelle \xAB" "Fehlt\xBB gibt es nicht", ""},
      {5, "", "Zeile bis vor Zeile ab", ""},
      {6, "", "keine Zeile ab und keine Zeile bis", ""},
      {7, "", "Spalte \xABQ\xBB gibt es nicht (Bez1)", ""},
      {7, "-1", "\xFC" "bernommen als Zeile 7 (au\xDF" "erhalb der Tabelle)", "Artikel nicht gefunden"},
      {8, "", "keine Tabelle angegeben", ""},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(report.Entries[0].Column, 3);  // the description's column D, where a double-click leads
  // Worked numbers: lines come from rows 2 and 3, row 5, rows 10 to 12 and one row of rule 7,
  // which makes 7. Rows 2 and 5 found articles, leaving 5 not found, and rows 4 and 9 were
  // ignored.
  EXPECT_EQ(report.Summary(), "Zeilen: 7, Artikel gefunden: 2, nicht gefunden: 5, Quellzeilen ignoriert: 2");

  articles_.fail = true;
  // The same report object is passed again, so its old entries must not survive.
  BuildOrderLines({Rule("Liste", "2", "2")}, texts_, articles_, 19, nullptr, &report);
  ASSERT_EQ(report.Entries.size(), 1u);  // a second report replaces the first
  EXPECT_EQ(ArticleText(report.Entries[0].Article), "Artikelsuche fehlgeschlagen");
  EXPECT_EQ(report.Summary(), "Zeilen: 1, Artikel gefunden: 0, nicht gefunden: 1, Quellzeilen ignoriert: 0");
}

// A grid with the order-line columns, a second line per row, and rows 1 to 3 marked "alt" in
// column 4, so any replacement of rows shows.
class OrderLinesGridTest : public TransferTest {
 protected:
  OrderLinesGridTest() {
    DefineOrderLineColumns(grid_);
    grid_.UseSecondLine = true;
    grid_.SetRowCount(4);
    for (int row = 1; row < 4; ++row) grid_.SetCell(4, row, "alt " + std::to_string(row));
  }

  // A null field reads column 0, which holds the marker. A field at index -2 is read from the
  // grid's second line. Row 0 is skipped.
  std::vector<std::string> Column(const char* field) const {
    std::vector<std::string> cells;
    const int col = field ? grid_.IndexOfField(field) : 0;
    for (int row = 1; row < grid_.RowCount(); ++row) cells.push_back(col == -2 ? grid_.Cell(-2, row) : grid_.Cell(col, row));
    return cells;
  }

  TDataGridData grid_;
};

// Three lines replace the three old rows. The long text goes to the second line, and
// BestellNummer, which no rule fills, stays empty.
TEST_F(OrderLinesGridTest, FillGridReplacesTheRows) {
  Build({FullRule("2", "3"), FullRule("5", "5")}).FillGrid(grid_);
  using TCells = std::vector<std::string>;
  EXPECT_EQ(Column(nullptr), (TCells{"*", "", "*"}));
  EXPECT_EQ(Column("ID_Artikel"), (TCells{"17", "", "18"}));
  EXPECT_EQ(Column("Pos."), (TCells{"1", "2", "3"}));
  EXPECT_EQ(Column("Stueck"), (TCells{"2", "10", "1"}));
  EXPECT_EQ(Column("Einheit"), (TCells{"St", "m", ""}));
  EXPECT_EQ(Column("Bezeichnung1"), (TCells{"Schraube", "Kabel", "Mutter"}));
  EXPECT_EQ(Column("Bezeichnung2"), (TCells{"M8", "3x1,5", ""}));
  EXPECT_EQ(Column("Artikelnummer"), (TCells{"A-100", "X-999", ""}));
  EXPECT_EQ(Column("Steuer"), (TCells{"19,00", "19,00", "19,00"}));
  EXPECT_EQ(Column("Einzelbetrag"), (TCells{"0,35", "2,50", "12,5"}));
  EXPECT_EQ(Column("Rabatt"), (TCells{"5", "", ""}));
  EXPECT_EQ(Column("BestellNummer"), (TCells{"", "", ""}));
  EXPECT_EQ(grid_.Cell(-2, 1), "Lang 1");
  EXPECT_EQ(grid_.Cell(-2, 2), "");
}

// A grid without the order-line columns keeps its row count and cells.
TEST_F(OrderLinesGridTest, FillGridLeavesOtherGridsAlone) {
  TDataGridData other;
  other.SetColCount(3);
  other.SetCell(1, 1, "bleibt");
  const int rows = other.RowCount();
  Build({FullRule("2", "3")}).FillGrid(other);
  EXPECT_EQ(other.RowCount(), rows);
  EXPECT_EQ(other.Cell(1, 1), "bleibt");
}

// Each case gives no lines, so TransferRules returns 0 and the old Bezeichnung2 cells stay. The
// last call shows the returned count is the number of lines written.
TEST_F(OrderLinesGridTest, ATransferWithoutLinesKeepsTheOrder) {
  const std::vector<std::string> old = Column("Bezeichnung2");
  const TSheetTexts noWorkbook;
  const struct {
    const char* name;
    const TSheetTexts& texts;
    std::vector<TImportRule> rules;
  } cases[] = {
      {"no workbook open", noWorkbook, {FullRule("2", "5")}},
      {"no rules", texts_, {}},
      {"a sheet that is not there", texts_, {Rule("Dritte", "2", "5")}},
      {"every row ignored", texts_, {Rule("Liste", "2", "3", "D", "SCHRAUBE,kabel")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TransferRules(c.rules, c.texts, articles_, 19, grid_), 0u) << c.name;
    EXPECT_EQ(Column("Bezeichnung2"), old) << c.name;
  }
  EXPECT_EQ(TransferRules({FullRule("2", "3")}, texts_, articles_, 19, grid_), 2u);
  EXPECT_EQ(Column("Bezeichnung1"), (std::vector<std::string>{"Schraube", "Kabel"}));
}

// The throw comes before the grid is touched, so the first rule's two lines never replace the old
// rows.
TEST_F(OrderLinesGridTest, ARefusedTransferKeepsTheOrder) {
  EXPECT_THROW(TransferRules({FullRule("2", "3"), Rule("Liste", "1", "2000000000", "(Fix)")}, texts_, articles_, 19,
                             grid_),
               EImportError);
  EXPECT_EQ(grid_.RowCount(), 4);
  EXPECT_EQ(grid_.Cell(4, 1), "alt 1");
}

}  // namespace
}  // namespace sp
