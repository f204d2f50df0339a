// How the quantity, price and discount texts of a transfer read as numbers.
// The host reads them as numbers in the regional form (FormatSettings():
// "12,50" with the German defaults, no thousands separators); a supplier's
// "12.50", "1.234,50", "12,50 €" or "ca. 5" it misreads or drops.
//
// ReadNumberText takes a text apart: an optional currency sign or code
// before or after the number, an optional unit word after it, the sign, the
// digits with their separators, an exponent. Which separator is the decimal
// mark follows from the separators alone where it can ("1.234,50",
// "12.50", "1,234,567"); "1.234" and "1,234" could be either. A column of
// values (TNumberColumn) settles whether its texts read one way; CheckNumber
// says what is wrong with one value and, asked to, gives it in the regional
// form when its meaning is certain.
//
// Texts are Windows-1252. Pure functions and value types; no threads. The
// regional decimal separator is read from FormatSettings() at each call.
// Every text of any length is read in one pass without failing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sp {

// Which character of a number text is its decimal mark.
enum class TDecimalMark : uint8_t {
  None,            // no separator, or a regional text without any
  Comma,           // "12,50", "1.234,50", "1.234.567" (points group)
  Point,           // "12.50", "1,234.50", "1,234,567" (commas group)
  CommaOrGrouping, // "1,234": 1.234 or 1234
  PointOrGrouping, // "1.234": 1.234 or 1234
};

struct TNumberText {
  bool IsNumber = false;  // the rest, without currency and unit, is a number
  TDecimalMark Mark = TDecimalMark::None;
  bool Grouped = false;   // thousands separators
  bool Currency = false;  // a currency sign or code came before or after it
  bool Unit = false;      // a unit word ("Stk", "m²", "%") came after it
  // The number's parts: "-", "1234", "50", "E3". For the ambiguous marks the
  // separator counts as the decimal mark.
  std::string Sign, Integer, Fraction, Exponent;
};

TNumberText ReadNumberText(std::string_view text);

// The number in the regional form: sign, digits without grouping, the
// regional decimal separator, exponent. REQUIRES: number.IsNumber.
std::string RegionalNumberText(const TNumberText& number);

// What the values of one rule's field over its rows show of their decimal
// mark. Consistent when they read one way: they do not show both marks, and
// no value could be read either way while the regional form does not settle
// it ("1.234" beside "12.50" is ambiguous; "1,234" beside "12,50" is not).
class TNumberColumn {
 public:
  void Add(std::string_view value);
  bool Consistent() const;
  // Some value shows the decimal mark the regional form does not use.
  bool ForeignMark() const;

 private:
  bool comma_ = false, point_ = false, commaOrGrouping_ = false, pointOrGrouping_ = false;
};

// What CheckNumber finds in one value, as bits.
enum TNumberIssue : uint8_t {
  kNotANumber = 1,      // "ca. 5", "½"
  kAmbiguousMark = 2,   // "1.234": which separator is the decimal mark is not certain
  kPointDecimal = 4,    // written with a decimal point where the regional form has a comma
  kCommaDecimal = 8,    // the other way round
  kThousands = 16,      // thousands separators
  kCurrency = 32,       // a currency sign or code
  kUnit = 64,           // a unit word
  kMixedColumn = 128,   // its column does not read one way, so it is not converted
};

struct TNumberCheck {
  uint8_t Issues = 0;   // 0: the host reads the value as it is
  std::string Converted;  // the regional form when converted, else empty
  bool Readable() const { return Issues == 0 || !Converted.empty(); }
};

// The issues of `value` within `column` (which has seen it). With `convert`,
// a value whose meaning is certain gets its regional form: a currency or
// unit is dropped, and a foreign decimal mark or thousands separators are
// rewritten only when the column is consistent. Blank values have none.
TNumberCheck CheckNumber(std::string_view value, const TNumberColumn& column, bool convert);

// "ist keine Zahl", "ist im Format mit Dezimalpunkt und hat eine Währung",
// ... for the issues of CheckNumber (German, Windows-1252).
std::string NumberIssuesText(uint8_t issues);

}  // namespace sp
