/*
 * Reads cell texts the host's own number reading may refuse: a leading or trailing currency, a
 * sign, digits with point or comma separators, an exponent and a unit, classing the decimal mark
 * as sure or ambiguous. TNumberColumn collects a column's marks so CheckNumber can judge a value
 * against its neighbours, flag issues and give a regional text. The regional mark is read from
 * FormatSettings on each call.
 */
#include "import/numbertext.h"

#include <algorithm>
#include <array>
#include <vector>

#include "support/formatting.h"
#include "support/text1252.h"

namespace sp {

namespace {

// More digits than any quantity or price has; the host's reading would round.
constexpr size_t kMaxDigits = 30;
// Longer letter runs are not taken as units, so such a text is no number.
constexpr size_t kMaxUnitLength = 20;

constexpr std::string_view kCurrencySigns = "\x80$\xA3\xA5";  // € $ £ ¥
constexpr std::array<std::string_view, 4> kCurrencyCodes = {"EUR", "USD", "CHF", "GBP"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == '.' || c == ','; }

// The letters words are made of in Windows-1252, and the unit signs ² ³ µ.
bool IsWordChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') return true;
  if (byte == 0xB2 || byte == 0xB3 || byte == 0xB5) return true;
  // Bytes from 0xC0 up count, except the multiplication and division signs 0xD7 and 0xF7.
  return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
}

bool RegionalComma() { return FormatSettings().DecimalSeparator == ','; }

// Reads a number text left to right; every Take moves past what it took.
class TNumberReader {
 public:
  explicit TNumberReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  void SkipBlanks() {
    // The no-break space 0xA0 is skipped as a blank too.
    while (pos_ < text_.size() && (IsBlank(static_cast<unsigned char>(text_[pos_])) ||
                                   static_cast<unsigned char>(text_[pos_]) == 0xA0))
      ++pos_;
  }
  bool TakeChar(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool TakeCurrency() {
    if (pos_ < text_.size() && kCurrencySigns.find(text_[pos_]) != std::string_view::npos) {
      ++pos_;
      return true;
    }
    for (const std::string_view code : kCurrencyCodes) {
      const size_t end = pos_ + code.size();
      if (end > text_.size() || AnsiUpperCase(text_.substr(pos_, code.size())) != code) continue;
      // A code must not run on into a word: in "EURO 5" the "EUR" is not taken.
      if (end < text_.size() && IsWordChar(text_[end])) continue;
      pos_ = end;
      return true;
    }
    return false;
  }
  // A word of letters with an optional "." after it, or "%".
  bool TakeUnit() {
    if (TakeChar('%')) return true;
    size_t end = pos_;
    while (end < text_.size() && IsWordChar(text_[end])) ++end;
    if (end == pos_ || end - pos_ > kMaxUnitLength) return false;
    pos_ = end;
    // An abbreviation's period belongs to the unit, as in "5 Stk.".
    TakeChar('.');
    return true;
  }
  std::string_view TakeMantissa() {
    const size_t start = pos_;
    while (pos_ < text_.size() && (IsDigit(text_[pos_]) || IsSeparator(text_[pos_]))) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // "E3", "E-3"; nothing (and nothing taken) when no digit follows.
  std::string TakeExponent() {
    size_t end = pos_;
    if (end >= text_.size() || (text_[end] != 'e' && text_[end] != 'E')) return {};
    std::string exponent = "E";
    ++end;
    if (end < text_.size() && (text_[end] == '-' || text_[end] == '+')) {
      if (text_[end] == '-') exponent += '-';
      ++end;
    }
    const size_t digits = end;
    while (end < text_.size() && IsDigit(text_[end])) ++end;
    // With no digits after the E, the E stays unread; in "5E" it is then taken as a unit.
    if (end == digits) return {};
    exponent += text_.substr(digits, end - digits);
    pos_ = end;
    return exponent;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Digit groups divided by `separator`: the first of one to three digits,
// every further one of three.
bool ValidGroups(std::string_view text, char separator) {
  size_t groupStart = 0;
  // Running to i == size checks the last group too: "1.234.567" passes with '.', "12.34" fails on
  // its two-digit group, "1234.567" on its four-digit first group.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) {
      if (!IsDigit(text[i])) return false;
      continue;
    }
    const size_t length = i - groupStart;
    if (groupStart == 0 ? (length < 1 || length > 3) : length != 3) return false;
    groupStart = i + 1;
  }
  return true;
}

std::string WithoutSeparators(std::string_view text) {
  std::string digits;
  for (const char c : text)
    if (IsDigit(c)) digits += c;
  return digits;
}

TDecimalMark MarkOf(char decimal) { return decimal == ',' ? TDecimalMark::Comma : TDecimalMark::Point; }

// Splits digits and separators (a digit at both ends) into the parts of
// `number`; false when they make no number.
bool SplitMantissa(std::string_view mantissa, TNumberText& number) {
  const size_t points = static_cast<size_t>(std::count(mantissa.begin(), mantissa.end(), '.'));
  const size_t commas = static_cast<size_t>(std::count(mantissa.begin(), mantissa.end(), ','));
  if (points == 0 && commas == 0) {
    number.Integer = std::string(mantissa);
  } else if (points > 0 && commas > 0) {
    // The last separator is the decimal mark, the other one groups.
    const size_t last = mantissa.find_last_of(".,");
    // In "1.234,56" the last separator ',' occurs once and "1.234" groups by points: integer 1234,
    // fraction 56; "1,2.3,4" is no number.
    const char decimal = mantissa[last];
    if ((decimal == '.' ? points : commas) != 1) return false;
    const std::string_view integer = mantissa.substr(0, last);
    if (!ValidGroups(integer, decimal == '.' ? ',' : '.')) return false;
    number.Integer = WithoutSeparators(integer);
    number.Fraction = std::string(mantissa.substr(last + 1));
    number.Mark = MarkOf(decimal);
    number.Grouped = true;
  } else {
    const char separator = points > 0 ? '.' : ',';
    if (points + commas > 1) {
      // Repeated, it can only group; the decimal mark is the other one.
      if (!ValidGroups(mantissa, separator)) return false;
      // "1.234.567" gives integer 1234567 with no fraction and the comma as the mark.
      number.Integer = WithoutSeparators(mantissa);
      number.Mark = MarkOf(separator == '.' ? ',' : '.');
      number.Grouped = true;
    } else {
      const size_t at = mantissa.find(separator);
      number.Integer = std::string(mantissa.substr(0, at));
      number.Fraction = std::string(mantissa.substr(at + 1));
      // One separator with three digits after and one to three before, not starting with 0, may be
      // grouping: "1,234" is CommaOrGrouping, "0,125" and "12,5" are Comma.
      const bool couldGroup = number.Fraction.size() == 3 && number.Integer.size() <= 3 && number.Integer[0] != '0';
      number.Mark = couldGroup ? (separator == ',' ? TDecimalMark::CommaOrGrouping : TDecimalMark::PointOrGrouping)
                               : MarkOf(separator);
    }
  }
  // More than kMaxDigits digits in all make no number.
  return number.Integer.size() + number.Fraction.size() <= kMaxDigits;
}

TDecimalMark ForeignMarkOf() { return RegionalComma() ? TDecimalMark::Point : TDecimalMark::Comma; }
TDecimalMark RegionalAmbiguity() {
  return RegionalComma() ? TDecimalMark::CommaOrGrouping : TDecimalMark::PointOrGrouping;
}

}  // namespace

TNumberText ReadNumberText(std::string_view text) {
  TNumberText number;
  TNumberReader reader(text);
  reader.SkipBlanks();
  number.Currency = reader.TakeCurrency();
  reader.SkipBlanks();
  // The sign comes after a leading currency: "$ -5" reads, "-$5" does not, as the mantissa would
  // start at the sign.
  if (reader.TakeChar('-')) {
    number.Sign = "-";
  } else {
    reader.TakeChar('+');
  }
  const std::string_view mantissa = reader.TakeMantissa();
  // The mantissa must start and end with a digit, so ".5" and "5." are no number; IsNumber then
  // stays false.
  if (mantissa.empty() || !IsDigit(mantissa.front()) || !IsDigit(mantissa.back())) return number;
  const std::string exponent = reader.TakeExponent();
  reader.SkipBlanks();
  // A trailing currency is tried only without a leading one, else a unit, so the end holds a
  // currency or a unit, not both; "$5 kg" keeps both flags.
  if (!number.Currency && reader.TakeCurrency()) {
    number.Currency = true;
  } else if (reader.TakeUnit()) {
    number.Unit = true;
  }
  reader.SkipBlanks();
  // Anything left unread, or a mantissa that splits into no number, resets the whole result.
  if (!reader.AtEnd() || !SplitMantissa(mantissa, number)) return TNumberText{};
  number.Exponent = exponent;
  number.IsNumber = true;
  return number;
}

std::string RegionalNumberText(const TNumberText& number) {
  // Grouping, currency and unit are dropped and the regional separator put in: sign "-", 1234 and
  // 56 give "-1234,56" under a regional comma.
  std::string text = number.Sign + number.Integer;
  if (!number.Fraction.empty()) text += FormatSettings().DecimalSeparator + number.Fraction;
  return text + number.Exponent;
}

void TNumberColumn::Add(std::string_view value) {
  const TNumberText number = ReadNumberText(value);
  if (!number.IsNumber) return;
  switch (number.Mark) {
    case TDecimalMark::None: break;
    case TDecimalMark::Comma: comma_ = true; break;
    case TDecimalMark::Point: point_ = true; break;
    case TDecimalMark::CommaOrGrouping: commaOrGrouping_ = true; break;
    case TDecimalMark::PointOrGrouping: pointOrGrouping_ = true; break;
  }
}

// True when a value used the non-regional mark for sure, e.g. "12.50" under a regional comma.
bool TNumberColumn::ForeignMark() const { return RegionalComma() ? point_ : comma_; }

// Inconsistent when both sure marks occur, when a value may be a foreign decimal or regional
// grouping, or when a regional ambiguity sits beside a sure foreign mark.
bool TNumberColumn::Consistent() const {
  if (comma_ && point_) return false;
  const bool foreignAmbiguity = RegionalComma() ? pointOrGrouping_ : commaOrGrouping_;
  const bool regionalAmbiguity = RegionalComma() ? commaOrGrouping_ : pointOrGrouping_;
  return !foreignAmbiguity && !(regionalAmbiguity && ForeignMark());
}

TNumberCheck CheckNumber(std::string_view value, const TNumberColumn& column, bool convert) {
  TNumberCheck check;
  // Blank values have no issues and no conversion.
  if (Trim(value).empty()) return check;
  const TNumberText number = ReadNumberText(value);
  double read = 0;
  // A value the host reads as it stands gets no conversion, only kAmbiguousMark when its mark is
  // the regional ambiguity and the column has a sure foreign mark.
  if (TextToFloat(value, read)) {
    // "1,234" reads, but beside "12.50" it may mean 1234.
    if (number.Mark == RegionalAmbiguity() && column.ForeignMark()) check.Issues = kAmbiguousMark;
    return check;
  }
  if (!number.IsNumber) {
    check.Issues = kNotANumber;
    return check;
  }
  if (number.Currency) check.Issues |= kCurrency;
  if (number.Unit) check.Issues |= kUnit;
  // An ambiguous mark counts as regional decimal only when it is the regional ambiguity beside no
  // foreign mark; otherwise kAmbiguousMark alone is reported, dropping currency and unit.
  if (number.Mark == TDecimalMark::CommaOrGrouping || number.Mark == TDecimalMark::PointOrGrouping) {
    if (number.Mark != RegionalAmbiguity() || column.ForeignMark()) {
      check.Issues = kAmbiguousMark;
      return check;
    }
  }
  const bool foreign = number.Mark == ForeignMarkOf();
  if (foreign) check.Issues |= RegionalComma() ? kPointDecimal : kCommaDecimal;
  if (number.Grouped) check.Issues |= kThousands;
  // Nothing taken off and still unread: beyond the digits a number has.
  if (check.Issues == 0) {
    check.Issues = kNotANumber;
    return check;
  }
  // Mixing matters only when the value's reading depends on a mark: foreign or grouped.
  if ((foreign || number.Grouped) && !column.Consistent()) {
    check.Issues |= kMixedColumn;
    return check;
  }
  if (!convert) return check;
  std::string converted = RegionalNumberText(number);
  // If even the regional text does not read, every other issue gives way to kNotANumber.
  if (TextToFloat(converted, read)) {
    check.Converted = std::move(converted);
  } else {
    check.Issues = kNotANumber;
  }
  return check;
}

std::string NumberIssuesText(uint8_t issues) {
  if (issues & kNotANumber) return "ist keine Zahl";
  if (issues & kAmbiguousMark) return "ist mehrdeutig (Dezimal- oder Tausendertrennzeichen)";
  std::vector<std::string_view> parts;
  if (issues & kPointDecimal) parts.push_back("ist im Format mit Dezimalpunkt");
  if (issues & kCommaDecimal) parts.push_back("ist im Format mit Dezimalkomma");
  if (issues & kThousands) parts.push_back("hat Tausendertrennzeichen");
  if (issues & kCurrency) parts.push_back("hat eine W\xE4hrung");
  if (issues & kUnit) parts.push_back("hat eine Einheit");
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Parts join with ", " and " und " before the last: kThousands with kUnit gives "hat
    // Tausendertrennzeichen und hat eine Einheit".
    if (i > 0) text += i + 1 == parts.size() ? " und " : ", ";
    text += parts[i];
  }
  if (issues & kMixedColumn) text += " (Spalte uneinheitlich)";
  return text;
}

}  // namespace sp
