/*
 * Checks how import rules are proposed from supplier workbooks. Header texts in several languages
 * map to field meanings, headers reduce to a normal form, and price headers are told apart around
 * a discount. Table detection finds the header row, its columns and the article rows. The main
 * parameterised test builds workbooks from UTF-8 row literals turned into ANSI, proposes rules,
 * and applies them through BuildOrderLines with a lookup that finds no article. It compares the
 * resulting lines, pipe-joined and back in UTF-8, and proposes a second time to check the rules
 * come out equal. Other tests check the rows, columns and ignore words of the proposed rules.
 */
#include "import/ruleproposal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "import/headerwords.h"
#include "import/tabledetect.h"
#include "import/transfer.h"
#include "import/workbookfixture.h"
#include "support/text1252.h"

namespace sp {
namespace {

using M = THeaderMeaning;

// Header is written in UTF-8 and passed through Ansi before MeaningOfHeader sees it.
struct TMeaningCase {
  const char* Header;  // UTF-8
  THeaderMeaning Meaning;
};

// Lets gtest name a failing case by its header instead of dumping the struct's bytes.
void PrintTo(const TMeaningCase& meaningCase, std::ostream* out) { *out << meaningCase.Header; }

class HeaderMeaningTest : public testing::TestWithParam<TMeaningCase> {};

TEST_P(HeaderMeaningTest, NamesItsField) {
  EXPECT_EQ(MeaningOfHeader(Ansi(GetParam().Header)), GetParam().Meaning) << GetParam().Header;
}

// Besides the synonyms, several texts must mean nothing even though they contain header words: tax
// rates, "Preiseinheit", a date, a bare number and a long sentence mentioning "Preise" and
// "Mengen".
INSTANTIATE_TEST_SUITE_P(
    Synonyms, HeaderMeaningTest,
    testing::ValuesIn(std::vector<TMeaningCase>{
        // German, with the usual abbreviations and their punctuation
        {"Pos.", M::Position}, {"Pos.-Nr.", M::Position}, {"Lfd. Nr.", M::Position}, {"OZ", M::Position},
        {"Menge", M::Quantity}, {"Anzahl", M::Quantity}, {"Stk.", M::Quantity}, {"Menge\n(Stk)", M::Quantity},
        {"Einheit", M::Unit}, {"Einh.", M::Unit}, {"ME", M::Unit}, {"Mengeneinheit", M::Unit},
        {"Bezeichnung", M::Description1}, {"Artikelbezeichnung", M::Description1}, {"Kurztext", M::Description1},
        {"Bezeichnung 1", M::Description1}, {"Bezeichnung 2", M::Description2}, {"Zusatztext", M::Description2},
        {"Langtext", M::LongText}, {"Art.-Nr.", M::ArticleNumber}, {"Artikelnummer", M::ArticleNumber},
        {"Bestell-Nr.", M::ArticleNumber}, {"Material-Nr.", M::ArticleNumber}, {"Einzelpreis", M::UnitPrice},
        {"EP / Stk.", M::UnitPrice}, {"Preis (€)", M::UnitPrice}, {"Stückpreis", M::UnitPrice},
        {"Preis/Stück", M::UnitPrice}, {"Rabatt %", M::Discount},
        // totals are never the unit price
        {"Gesamtpreis", M::Total}, {"GP (€)", M::Total}, {"Gesamt", M::Total}, {"Betrag", M::Total},
        {"Summe", M::Total}, {"Wert", M::Total}, {"Preis gesamt", M::Total}, {"Line total", M::Total},
        {"Amount", M::Total}, {"Montant", M::Total}, {"Importo", M::Total}, {"Importe", M::Total},
        {"Bedrag", M::Total}, {"Total price", M::Total},
        // English, French, Italian, Spanish, Dutch
        {"Item No.", M::ArticleNumber}, {"Part no.", M::ArticleNumber}, {"SKU", M::ArticleNumber},
        {"Qty", M::Quantity}, {"Quantity", M::Quantity}, {"UoM", M::Unit}, {"Unit", M::Unit},
        {"Description", M::Description1}, {"Long description", M::LongText}, {"Unit Price", M::UnitPrice},
        {"Discount %", M::Discount}, {"Quantité", M::Quantity}, {"Qté", M::Quantity}, {"Unité", M::Unit},
        {"Désignation", M::Description1}, {"Référence", M::ArticleNumber}, {"Prix unitaire HT", M::UnitPrice},
        {"P.U.", M::UnitPrice}, {"Remise", M::Discount}, {"Quantità", M::Quantity}, {"Unità", M::Unit},
        {"Descrizione", M::Description1}, {"Codice", M::ArticleNumber}, {"Prezzo unitario", M::UnitPrice},
        {"Sconto", M::Discount}, {"Cantidad", M::Quantity}, {"Unidad", M::Unit}, {"Descripción", M::Description1},
        {"Precio unitario", M::UnitPrice}, {"Descuento", M::Discount}, {"Aantal", M::Quantity},
        {"Eenheid", M::Unit}, {"Omschrijving", M::Description1}, {"Prijs", M::UnitPrice}, {"Korting", M::Discount},
        // short and unusual forms
        {"Mg.", M::Quantity}, {"Stck.", M::Quantity}, {"Sachnummer", M::ArticleNumber}, {"Teile-Nr.", M::ArticleNumber},
        {"Price/Unit", M::UnitPrice}, {"#", M::Position}, {"Part #", M::ArticleNumber}, {"Mfr. Part #", M::ArticleNumber},
        {"Designación", M::Description1},
        // no headers: numbers, dates, notes, tax and price units
        {"", M::None}, {"4711", M::None}, {"12.03.2024", M::None}, {"MwSt-Satz", M::None}, {"Tax rate", M::None},
        {"Preiseinheit", M::None}, {"Lieferzeit", M::None},
        {"Bitte beachten Sie unsere Lieferbedingungen für alle Preise und Mengen", M::None},
    }));

// The normal form is upper case, with no blanks, punctuation or line breaks, and bracketed parts
// are dropped: "Preis (€)" gives "PREIS" and "Menge\r\n[Stk]" gives "MENGE". Umlauts become two
// letters ("Größe" gives "GROESSE") and accents go ("Qté" gives "QTE"). The result is cut at 200
// characters, and a 1000-letter run of M means nothing.
TEST(HeaderWordsTest, NormalFormDropsCaseBlanksPunctuationAndBrackets) {
  EXPECT_EQ(NormalizeHeader("EP / Stk."), "EPSTK");
  EXPECT_EQ(NormalizeHeader("ep/stk"), "EPSTK");
  EXPECT_EQ(NormalizeHeader(Ansi("Preis (€)")), "PREIS");
  EXPECT_EQ(NormalizeHeader("Menge\r\n[Stk]"), "MENGE");
  EXPECT_EQ(NormalizeHeader(Ansi("Größe Über")), "GROESSEUEBER");
  EXPECT_EQ(NormalizeHeader(Ansi("Qté")), "QTE");
  EXPECT_EQ(NormalizeHeader(std::string(1000, 'x')).size(), 200u);
  EXPECT_EQ(MeaningOfHeader(std::string(1000, 'M')), M::None);
}

// List and gross prices come before the discount, net prices and "nach Rabatt" after it. A price
// including tax is WithTax, and a plain unit price is Plain.
TEST(HeaderWordsTest, PriceKindsAgainstTheDiscount) {
  EXPECT_EQ(PriceKindOfHeader("Listenpreis"), TPriceKind::BeforeDiscount);
  EXPECT_EQ(PriceKindOfHeader("Bruttopreis"), TPriceKind::BeforeDiscount);
  EXPECT_EQ(PriceKindOfHeader("Nettopreis"), TPriceKind::AfterDiscount);
  EXPECT_EQ(PriceKindOfHeader("Preis nach Rabatt"), TPriceKind::AfterDiscount);
  EXPECT_EQ(PriceKindOfHeader("Preis inkl. MwSt."), TPriceKind::WithTax);
  EXPECT_EQ(PriceKindOfHeader("Einzelpreis"), TPriceKind::Plain);
}

// No article is ever found: the lines show the workbook's values alone.
class TNoArticles : public IArticleLookup {
 public:
  // Ignores the field and the text and always answers nullopt.
  std::optional<TArticle> Find(TArticleField, std::string_view) override { return std::nullopt; }
};

// A line as "Pos|Stueck|Einheit|Bezeichnung1|Bezeichnung2|Artikelnummer|Langtext|Einzelbetrag|Rabatt".
std::vector<std::string> LinesOf(const std::vector<TImportRule>& rules, const TSheetTexts& texts) {
  TNoArticles articles;
  const TDXFDataStack lines = BuildOrderLines(rules, texts, articles, 19);
  std::vector<std::string> result;
  for (size_t i = 0; i < lines.Count(); ++i) {
    const TDataLineStack& l = lines[i];
    // An empty field leaves two bars side by side. For example "2.2|3|m|Rohr DN 50|||||" has no
    // second description, article number, long text, price or discount. The joined text goes back
    // to UTF-8 to compare with the literals.
    result.push_back(AnsiToUtf8(l.Pos + "|" + l.Stueck + "|" + l.Einheit + "|" + l.Bezeichnung1 + "|" +
                                l.Bezeichnung2 + "|" + l.Artikelnummer + "|" + l.Langtext + "|" +
                                l.Einzelbetrag + "|" + l.Rabatt));
  }
  return result;
}

using TRows = std::vector<std::vector<std::string>>;

// Name becomes the test's name. Lines holds one entry per expected article row, in sheet order,
// and is empty where no table should be found.
struct TProposalCase {
  const char* Name;
  std::vector<TSheetFixture> Sheets;  // texts in UTF-8
  std::vector<std::string> Lines;
};

void PrintTo(const TProposalCase& proposalCase, std::ostream* out) { *out << proposalCase.Name; }

class ProposalTest : public testing::TestWithParam<TProposalCase> {};

// Captions and cells are turned into ANSI before the workbook is built. The second check proposes
// again from the same texts and needs equal rules, so the proposal depends on the texts alone.
TEST_P(ProposalTest, GivesOneRightLinePerArticleRow) {
  std::vector<TSheetFixture> sheets = GetParam().Sheets;
  for (TSheetFixture& sheet : sheets) {
    sheet.Caption = Ansi(sheet.Caption);
    for (auto& row : sheet.Rows) {
      for (std::string& text : row) text = Ansi(text);
    }
  }
  const TWorkbookFixture workbook(sheets);
  const std::vector<TImportRule> rules = ProposeRules(workbook.Texts());
  EXPECT_EQ(LinesOf(rules, workbook.Texts()), GetParam().Lines);
  EXPECT_EQ(ProposeRules(workbook.Texts()), rules);
}

// The table starts in column B on the seventh row, after an address and offer details. The three
// article rows are followed by a net sum, VAT, a gross total and a payment note, none of which may
// become a line.
const TRows kLetterhead = {
    {"Elektro Kraus GmbH"},
    {"Hauptstraße 5, 12345 Neustadt"},
    {},
    {"", "Angebot Nr. 4711", "", "Datum: 12.03.2024"},
    {"", "Kunde: Bau AG", "", "Projekt: Neubau Halle 3"},
    {},
    {"", "Pos.", "Artikel-Nr.", "Bezeichnung", "Menge", "Einheit", "Einzelpreis €", "Gesamtpreis €"},
    {"", "1", "EL-100", "Mantelleitung 3x1,5", "100", "m", "0,89", "89,00"},
    {"", "2", "EL-200", "Abzweigdose", "24", "Stk", "1,95", "46,80"},
    {"", "3", "EL-300", "Schalter", "18", "Stk", "6,40", "115,20"},
    {},
    {"", "", "", "Summe netto", "", "", "", "251,00"},
    {"", "", "", "zzgl. 19 % MwSt.", "", "", "", "47,69"},
    {"", "", "", "Gesamtbetrag", "", "", "", "298,69"},
    {"", "Zahlbar innerhalb 30 Tagen netto."},
};

// "Preis (€)" stands over column E only, and the second header row names E "Gesamt" and F
// "Einzel". The expected lines take 54,90 from F, so the second header row decides which column
// holds the unit price.
const TRows kTwoHeaderRows = {
    {"Angebot"},
    {"Pos", "Bezeichnung", "Menge", "Einheit", "Preis (€)"},
    {"", "", "", "", "Gesamt", "Einzel"},
    {"1", "Rasensamen", "5", "Sack", "274,50", "54,90"},
    {"2", "Rindenmulch", "40", "Sack", "179,60", "4,49"},
    {"", "Summe", "", "", "454,10"},
};

// Group headings, subtotals and a carry-over inside; an article holds
// "Summe", so the subtotal rows are cut out of the range.
const TRows kGroups = {
    {"Pos.", "Menge", "Einh.", "Bezeichnung", "EP", "GP"},
    {"", "", "", "Elektroinstallation"},
    {"1.1", "10", "Stk", "Steckdose", "4,75", "47,50"},
    {"1.2", "2", "Stk", "Summenzähler", "80,00", "160,00"},
    {"", "", "", "Zwischensumme Elektro", "", "207,50"},
    {"", "", "", "Sanitär"},
    {"2.1", "1", "Stk", "Waschtisch", "120,00", "120,00"},
    {"", "", "", "Übertrag", "", "327,50"},
    {"2.2", "3", "m", "Rohr DN 50", "", "30,00"},
    {"2.3", "1", "Stk", "Siphon", "12,00", "12,00"},
    {"", "", "", "Zwischensumme Sanitär", "", "162,00"},
    {"", "", "", "Gesamtsumme netto", "", "369,50"},
};

// Long texts on continuation rows under their articles.
const TRows kContinuation = {
    {"Pos", "Bezeichnung", "Menge", "Preis"},
    {"1", "Pumpe", "1", "450,00"},
    {"", "mit Motor 2,2 kW"},
    {"", "und Schaltkasten"},
    {"2", "Ventil", "2", "35,00"},
    {"", "Edelstahl"},
};

// Decimal points instead of commas, and no position column, so Pos stays empty. "Discount %" fills
// Rabatt with 5 on the first line and nothing on the second. "Subtotal" and "VAT 20 %" stand in
// the discount column and must not become lines or discounts.
const TRows kEnglish = {
    {"Quotation Q-2024-17"},
    {},
    {"Item No.", "Description", "Qty", "Unit", "Unit Price", "Discount %", "Amount"},
    {"SKU-1", "Cable ties 200 mm", "10", "pack", "3.20", "5", "30.40"},
    {"SKU-2", "Wall plugs 8 mm", "4", "box", "7.50", "", "30.00"},
    {"", "", "", "", "", "Subtotal", "60.40"},
    {"", "", "", "", "", "VAT 20 %", "12.08"},
    {"", "Prices valid for 30 days."},
};

// An "Artikel" column of descriptive words is read as the description, and the article number
// stays empty.
const TRows kArticleWords = {
    {"Artikel", "Menge", "Preis"},
    {"Schraube M8", "100", "0,10"},
    {"Mutter M8", "100", "0,05"},
};

// Beside a "Bezeichnung" column, an "Artikel" column of codes is read as the article number.
const TRows kArticleCodes = {
    {"Artikel", "Bezeichnung", "Menge", "Preis"},
    {"A-100", "Schraube M8", "100", "0,10"},
    {"A-200", "Mutter M8", "100", "0,05"},
};

// List price, discount and net price: the price before the discount.
const TRows kListAndNet = {
    {"Art.-Nr.", "Bezeichnung", "Menge", "Listenpreis", "Rabatt", "Nettopreis", "Gesamt"},
    {"X1", "Dübel", "5", "10,00", "20", "8,00", "40,00"},
};

// Without a discount, the net price.
const TRows kNetWithoutDiscount = {
    {"Art.-Nr.", "Bezeichnung", "Menge", "Listenpreis", "Nettopreis", "Gesamt"},
    {"X1", "Dübel", "5", "10,00", "8,00", "40,00"},
};

// A second table on the same sheet, below a repeated header.
const TRows kTwoTablesOneSheet = {
    {"Pos", "Bezeichnung", "Menge", "EP"},
    {"1", "Schraube", "10", "0,10"},
    {},
    {"Pos", "Bezeichnung", "Menge", "EP"},
    {"1", "Nagel", "20", "0,02"},
};

// The second table's description stands where the first had its quantity.
const TRows kTwoLayoutsOneSheet = {
    {"Bezeichnung", "Menge", "Preis"},
    {"Schraube", "10", "0,10"},
    {"Art.-Nr.", "Menge", "Bezeichnung", "Preis"},
    {"N-1", "20", "Nagel", "0,02"},
};

// French headers; "Montant HT" is the line total and must not be taken as the unit price.
const TRows kLanguages = {
    {"Référence", "Désignation", "Qté", "Unité", "Prix unitaire HT", "Montant HT"},
    {"R-1", "Vis", "10", "pce", "0,20", "2,00"},
};

// The header repeated at a page break, between two carry-overs.
const TRows kRepeatedHeader = {
    {"Pos", "Art.-Nr.", "Bezeichnung", "Menge", "Preis"},
    {"1", "F-1", "Fliese", "40", "28,90"},
    {"", "", "Übertrag", "", "1156,00"},
    {"Pos", "Art.-Nr.", "Bezeichnung", "Menge", "Preis"},
    {"", "", "Übertrag", "", "1156,00"},
    {"2", "K-1", "Kleber", "6", "22,50"},
};

// "Price" merged over "Unit | Total": the unit price, not a unit column.
const TRows kPriceOverUnitAndTotal = {
    {"No.", "Description", "Qty", "Price"},
    {"", "", "", "Unit", "Total"},
    {"1", "Table", "2", "890.00", "1780.00"},
    {"2", "Chair", "8", "115.00", "920.00"},
};

// "Bezeichnung" merged over two columns with the texts in the right one.
const TRows kDescriptionRightOfHeader = {
    {"Pos", "Art.-Nr.", "Bezeichnung", "", "Menge", "Preis"},
    {"1", "FL-1", "", "Fliesenkleber 25 kg", "8", "21,90"},
    {"2", "FL-2", "", "Grundierung 5 l", "2", "18,60"},
};

// No header over the descriptions, between named columns.
const TRows kDescriptionWithoutHeader = {
    {"Pos", "Art.-Nr.", "", "Menge", "Einheit", "Preis"},
    {"1", "ZB-10", "Zaunpfosten 1,8 m", "12", "Stk", "18,40"},
    {"2", "ZB-20", "Befestigungsschelle", "48", "Stk", "0,90"},
};

// Surcharges charged with a quantity are lines; below the sums, without
// one, they are not.
const TRows kSurcharges = {
    {"Pos", "Bezeichnung", "Menge", "Einzelpreis"},
    {"1", "Edelstahlrohr", "4", "68,00"},
    {"2", "Fracht", "1", "55,00"},
    {"3", "Verpackung", "1", "12,00"},
    {"", "Summe netto", "", "135,00"},
    {"", "zzgl. Fracht", "", "20,00"},
};

// "Menge" merged over the quantity and its unit; "Nr." holding long codes;
// an EAN before the supplier's number.
const TRows kMengeOverUnit = {
    {"Nr.", "EAN", "Art.-Nr.", "Menge", "", "Bezeichnung", "Preis"},
    {"100234", "4006381333931", "ST-1", "12", "Stk", "Schloss", "34,00"},
    {"100235", "4006381333948", "ST-2", "3", "Paar", "Drücker", "42,00"},
};

// Labels with a date and a customer number beside them form no header row, so this sheet yields no
// table.
const TRows kLetter = {
    {"Sehr geehrte Damen und Herren,"},
    {"vielen Dank für Ihre Anfrage vom 12.03.2024."},
    {"Datum:", "12.03.2024", "Kunde:", "4711"},
    {"Mit freundlichen Grüßen"},
};

// Only numbers, with no header words, so no table is found.
const TRows kNumbers = {{"1", "2", "3"}, {"4,5", "6", "7"}, {"8", "9", "10"}};

// Some expectations are less obvious. In GroupsSubtotalsAndCarryOver, 2.2 has an empty price
// because its EP cell is empty, although its GP holds 30,00. Two sheets captioned "Liste" give no
// lines at all, though each of them alone gives two. In TwoTablesOnTwoSheets, the letter sheet
// adds nothing and the other sheets' lines follow in sheet order.
INSTANTIATE_TEST_SUITE_P(
    Workbooks, ProposalTest,
    testing::ValuesIn(std::vector<TProposalCase>{
        {"LetterheadRightOfColumnA",
         {{"Angebot", kLetterhead}},
         {"1|100|m|Mantelleitung 3x1,5||EL-100||0,89|", "2|24|Stk|Abzweigdose||EL-200||1,95|",
          "3|18|Stk|Schalter||EL-300||6,40|"}},
        {"TwoHeaderRows",
         {{"Angebot", kTwoHeaderRows}},
         {"1|5|Sack|Rasensamen||||54,90|", "2|40|Sack|Rindenmulch||||4,49|"}},
        {"GroupsSubtotalsAndCarryOver",
         {{"LV", kGroups}},
         {"1.1|10|Stk|Steckdose||||4,75|", "1.2|2|Stk|Summenzähler||||80,00|", "2.1|1|Stk|Waschtisch||||120,00|",
          "2.2|3|m|Rohr DN 50|||||", "2.3|1|Stk|Siphon||||12,00|"}},
        {"ContinuationRows",
         {{"Angebot", kContinuation}},
         {"1|1||Pumpe||||450,00|", "2|2||Ventil||||35,00|"}},
        {"EnglishSheet",
         {{"Quotation", kEnglish}},
         {"|10|pack|Cable ties 200 mm||SKU-1||3.20|5", "|4|box|Wall plugs 8 mm||SKU-2||7.50|"}},
        {"ArticleColumnOfWords", {{"Liste", kArticleWords}}, {"|100||Schraube M8||||0,10|", "|100||Mutter M8||||0,05|"}},
        {"ArticleColumnOfCodes",
         {{"Liste", kArticleCodes}},
         {"|100||Schraube M8||A-100||0,10|", "|100||Mutter M8||A-200||0,05|"}},
        {"ListPriceBeforeDiscount", {{"Liste", kListAndNet}}, {"|5||Dübel||X1||10,00|20"}},
        {"NetPriceWithoutDiscount", {{"Liste", kNetWithoutDiscount}}, {"|5||Dübel||X1||8,00|"}},
        {"TwoTablesOnOneSheet", {{"Liste", kTwoTablesOneSheet}}, {"1|10||Schraube||||0,10|", "1|20||Nagel||||0,02|"}},
        {"TwoLayoutsOnOneSheet",
         {{"Liste", kTwoLayoutsOneSheet}},
         {"|10||Schraube||||0,10|", "|20||Nagel||N-1||0,02|"}},
        {"FrenchHeaders", {{"Devis", kLanguages}}, {"|10|pce|Vis||R-1||0,20|"}},
        {"TwoTablesOnTwoSheets",
         {{"Brief", kLetter}, {"Angebot", kTwoHeaderRows}, {"Zubehör", kArticleCodes}},
         {"1|5|Sack|Rasensamen||||54,90|", "2|40|Sack|Rindenmulch||||4,49|", "|100||Schraube M8||A-100||0,10|",
          "|100||Mutter M8||A-200||0,05|"}},
        {"RepeatedHeaderInsideTable",
         {{"Angebot", kRepeatedHeader}},
         {"1|40||Fliese||F-1||28,90|", "2|6||Kleber||K-1||22,50|"}},
        {"PriceOverUnitAndTotal",
         {{"Offer", kPriceOverUnitAndTotal}},
         {"1|2||Table||||890.00|", "2|8||Chair||||115.00|"}},
        {"DescriptionRightOfItsHeader",
         {{"Angebot", kDescriptionRightOfHeader}},
         {"1|8||Fliesenkleber 25 kg||FL-1||21,90|", "2|2||Grundierung 5 l||FL-2||18,60|"}},
        {"DescriptionWithoutHeader",
         {{"Angebot", kDescriptionWithoutHeader}},
         {"1|12|Stk|Zaunpfosten 1,8 m||ZB-10||18,40|", "2|48|Stk|Befestigungsschelle||ZB-20||0,90|"}},
        {"SurchargesWithQuantityAreLines",
         {{"Angebot", kSurcharges}},
         {"1|4||Edelstahlrohr||||68,00|", "2|1||Fracht||||55,00|", "3|1||Verpackung||||12,00|"}},
        {"UnitBesideQuantityAndSupplierNumber",
         {{"Angebot", kMengeOverUnit}},
         {"|12|Stk|Schloss||ST-1||34,00|", "|3|Paar|Drücker||ST-2||42,00|"}},
        {"NoTable", {{"Brief", kLetter}, {"Messwerte", kNumbers}}, {}},
        {"SheetsSharingACaption", {{"Liste", kArticleCodes}, {"Liste", kArticleWords}}, {}},
    }),
    [](const testing::TestParamInfo<TProposalCase>& test) { return std::string(test.param.Name); });

// These are the rule fields the range tests compare, with Sheet and IgnoreWords back in UTF-8. The
// expectations show From and To as row numbers counted from 1, and Description and Price as column
// letters.
struct TRuleShape {
  std::string Sheet, From, To, Description, Price, IgnoreWords;
  bool operator==(const TRuleShape&) const = default;
};

// Gives readable output when a comparison of rule shapes fails.
void PrintTo(const TRuleShape& r, std::ostream* out) {
  *out << r.Sheet << " " << r.From << ".." << r.To << " bz1=" << r.Description << " eb=" << r.Price << " cond="
       << r.IgnoreWords;
}

std::vector<TRuleShape> ShapesOf(const std::vector<TImportRule>& rules) {
  std::vector<TRuleShape> shapes;
  for (const TImportRule& rule : rules) {
    shapes.push_back({AnsiToUtf8(rule[rcSheet]), rule[rcFromRow], rule[rcToRow], rule[rcDescription1],
                      rule[rcPrice], AnsiToUtf8(rule[rcIgnoreWords])});
  }
  return shapes;
}

// Builds a single sheet captioned "Liste" and turns only its cells into ANSI, because the caption
// is plain ASCII.
std::vector<TImportRule> Proposed(const TRows& rows) {
  std::vector<TSheetFixture> sheets = {{"Liste", rows}};
  for (auto& row : sheets[0].Rows) {
    for (std::string& text : row) text = Ansi(text);
  }
  const TWorkbookFixture workbook(sheets);
  return ProposeRules(workbook.Texts());
}

// Between articles, a sum row goes by its word when no article holds it; a
// heading, or a sum word an article holds, cuts the range; a range ends at
// its last article.
TEST(ProposalRulesTest, RowsBetweenArticlesGoByIgnoreWordOrCutTheRange) {
  // "Summenzähler" holds "Summe", so "Zwischensumme Elektro" cannot be skipped by its word; it
  // cuts the first range to rows 3..4, and the heading "Sanitär" starts anew. The second range,
  // rows 7..10, skips the "Übertrag" row by its ignore word. It ends at Siphon, the last article,
  // leaving out the subtotal rows.
  EXPECT_EQ(ShapesOf(Proposed(kGroups)),
            (std::vector<TRuleShape>{{"Liste", "3", "4", "D", "E", ""}, {"Liste", "7", "10", "D", "E", "Übertrag"}}));
  // Rows count from 1 with the header as row 1. The sum word "Summe" is held by article
  // "Summenzähler", so row 3 cuts the range to 2..2. "MwSt" is held by no article, so the VAT row
  // on row 5 is skipped by its word inside range 4..6.
  const TRows sumInsideArticles = {
      {"Bezeichnung", "Menge", "Preis"},
      {"Summenzähler", "1", "80,00"},
      {"Summe", "", "80,00"},
      {"Zähler", "1", "50,00"},
      {"MwSt. 19 %", "", "9,50"},
      {"Kabel", "2", "1,00"},
  };
  EXPECT_EQ(ShapesOf(Proposed(sumInsideArticles)),
            (std::vector<TRuleShape>{{"Liste", "2", "2", "A", "C", ""}, {"Liste", "4", "6", "A", "C", "MwSt"}}));
  // The letterhead gives one range, rows 8..10, with description D and price G. The sum rows after
  // the last article lie outside the range, so no ignore word is needed.
  EXPECT_EQ(ShapesOf(Proposed(kLetterhead)), (std::vector<TRuleShape>{{"Liste", "8", "10", "D", "G", ""}}));
}

// Rows are counted from 1 and columns from 0, so B is 1 and G is 6. The header row is 7 and the
// articles are rows 8 to 10.
TEST(TableDetectTest, FindsHeaderColumnsAndArticleRows) {
  std::vector<TSheetFixture> sheets = {{"Angebot", kLetterhead}};
  for (auto& row : sheets[0].Rows) {
    for (std::string& text : row) text = Ansi(text);
  }
  const TWorkbookFixture workbook(sheets);
  const std::vector<TDetectedTable> tables = DetectTables(workbook.Texts());
  ASSERT_EQ(tables.size(), 1u);
  const TDetectedTable& table = tables[0];
  EXPECT_EQ(table.HeaderRow, 7);
  EXPECT_EQ(table.Columns[M::Position], 1);
  EXPECT_EQ(table.Columns[M::ArticleNumber], 2);
  EXPECT_EQ(table.Columns[M::Description1], 3);
  EXPECT_EQ(table.Columns[M::UnitPrice], 6);
  EXPECT_EQ(table.Columns[M::Total], 7);
  EXPECT_EQ(table.ArticleRows, (std::vector<int32_t>{8, 9, 10}));
  // Starting at row 8, the last article is row 10. The blank row 11 and the sum rows after it are
  // not articles.
  EXPECT_EQ(LastArticleRow(workbook.Texts(), 0, 8, table.Columns), 10);
  EXPECT_TRUE(IsArticleRow(workbook.Texts(), 0, 9, table.Columns));
  EXPECT_FALSE(IsArticleRow(workbook.Texts(), 0, 12, table.Columns));  // "Summe netto"
  EXPECT_FALSE(IsArticleRow(workbook.Texts(), 0, 13, table.Columns));  // "zzgl. 19 % MwSt."
  // SummaryWordOf gives the first word of a summary text without its dot ("zzgl", "Übertrag"), and
  // an empty text for an article such as "Schraube M8".
  EXPECT_EQ(SummaryWordOf(Ansi("zzgl. 19 % MwSt.")), "zzgl");
  EXPECT_EQ(SummaryWordOf(Ansi("Übertrag Seite 2")), Ansi("Übertrag"));
  EXPECT_EQ(SummaryWordOf("Schraube M8"), "");
}

}  // namespace
}  // namespace sp
