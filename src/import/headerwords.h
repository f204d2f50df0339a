// What a column header says: the normalised form that header texts are
// compared in, and the field of the rule grid a header names ("Menge",
// "Anzahl", "Qty", "Quantité" -> quantity). German and English first, with
// the usual abbreviations and synonyms, and the common French, Italian,
// Spanish and Dutch words; totals ("Gesamtpreis", "GP", "Betrag", "Total")
// are told apart so that they are never taken for the unit price.
//
// Texts are Windows-1252. Pure functions; no state, no threads; raise
// nothing but allocation failures. Any input length is accepted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sp {

// The meaning of a header cell.
enum class THeaderMeaning : uint8_t {
  None,           // no field of the rule grid
  Position,       // "colpos"
  Quantity,       // "colstock"
  Unit,           // "colunit"
  Description1,   // "colbz1"
  Description2,   // "colbz2"
  ArticleNumber,  // "colpartn"
  LongText,       // "collong"
  UnitPrice,      // "coleb"
  Discount,       // "colrab"
  Total,          // a line's total or amount: never a rule field
};
inline constexpr int kHeaderMeaningCount = 11;

// The form in which header texts are compared: letters upper-cased (the
// Windows-1252 table), Ä Ö Ü as AE OE UE, ß as SS, parts in brackets
// ("Preis (€)") and everything but letters and digits dropped (blanks,
// dots, line breaks, "/", currency signs). "EP / Stk." and "ep/stk" give
// the same text. At most the first 200 bytes of `text` are looked at.
std::string NormalizeHeader(std::string_view text);

// The field `text` names as a column header; None when it names none or is
// no header at all (a number, a date, an empty text).
THeaderMeaning MeaningOfHeader(std::string_view text);

// Headers that name a field only the column's content can tell: "Artikel",
// "Article", "Produkt" hold codes or words, "Item" and "Nr." positions or
// codes. MeaningOfHeader gives their likelier field.
bool DependsOnContent(std::string_view text);

// Where a unit price header stands against a discount, to choose among
// several price columns: "Listenpreis", "Brutto" before it, "Nettopreis",
// "Preis nach Rabatt" after it, "inkl. MwSt" with tax; Plain otherwise.
enum class TPriceKind : uint8_t { Plain, BeforeDiscount, AfterDiscount, WithTax };
TPriceKind PriceKindOfHeader(std::string_view text);

}  // namespace sp
