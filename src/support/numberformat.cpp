// Numbers as text and back: the general form, parsing, number patterns.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "support/formatting.h"
#include "support/patternliteral.h"
#include "support/text1252.h"

namespace sp {

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

namespace {

// The 15 significant digits of |value| (trailing zeros removed) and the
// decimal exponent of the first digit.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits SignificantDigits(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  Digits d;
  for (const char* p = buffer; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  // No exponent for a non-finite value: it shows as a zero, never past the buffer.
  const char* exponent = std::strchr(buffer, 'e');
  d.exponent = exponent ? std::atoi(exponent + 1) : 0;
  if (d.digits.empty()) d.digits = "0";
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The quick way for the numbers files are full of: between 1E-4 and 1E15
// the text is the 15-significant-digit decimal in fixed notation, and when
// some decimal of at most 15 significant digits reads back as `value`, it is
// that decimal (two such decimals lie further apart than the reals that
// round to one double). Such a decimal is an integer of at most 15 digits
// over a power of ten; dividing the two exact doubles rounds correctly, so
// the equality below proves the decimal reads back as `value`. Writes the
// text into `out` (room for 24 characters) and returns its length; 0 when
// no candidate passes, and the careful way decides.
size_t ScaledDecimalText(double value, char separator, char* out) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 1e15)) return 0;
  for (int decimals = 0; decimals < static_cast<int>(std::size(kPowers)); ++decimals) {
    const double scaled = magnitude * kPowers[decimals];
    if (scaled >= 1e15) return 0;
    // Below 2^52 adding one half is exact, so this rounds half up.
    auto integer = static_cast<uint64_t>(scaled + 0.5);
    // The right count of decimals leaves `scaled` within a few units of its
    // last place of an integer; the test spares the division for the others.
    if (std::fabs(scaled - static_cast<double>(integer)) > scaled * 0x1p-50) continue;
    if (static_cast<double>(integer) / kPowers[decimals] != magnitude) continue;
    int shown = decimals;
    for (; shown > 0 && integer % 10 == 0; --shown) integer /= 10;
    // From the right: the decimals, the separator, the whole digits (at least one).
    char digits[24];
    char* p = digits + sizeof digits;
    for (int i = 0; i < shown; ++i, integer /= 10) *--p = static_cast<char>('0' + integer % 10);
    if (shown > 0) *--p = separator;
    do *--p = static_cast<char>('0' + integer % 10);
    while ((integer /= 10) > 0);
    if (value < 0) *--p = '-';
    const auto length = static_cast<size_t>(digits + sizeof digits - p);
    std::memcpy(out, p, length);
    return length;
  }
  return 0;
}

}  // namespace

std::string FloatToText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  const char separator = FormatSettings().DecimalSeparator;
  char quick[24];
  if (const size_t length = ScaledDecimalText(value, separator, quick)) return std::string(quick, length);
  const Digits d = SignificantDigits(value);
  std::string out = value < 0 ? "-" : "";
  if (d.exponent >= 15 || d.exponent < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += separator + d.digits.substr(1);
    out += 'E' + std::to_string(d.exponent);
    return out;
  }
  if (d.exponent < 0) {
    out += '0';
    out += separator;
    out += std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    return out;
  }
  const size_t integerDigits = static_cast<size_t>(d.exponent) + 1;
  if (d.digits.size() <= integerDigits) return out + d.digits + std::string(integerDigits - d.digits.size(), '0');
  return out + d.digits.substr(0, integerDigits) + separator + d.digits.substr(integerDigits);
}

bool TextToFloat(std::string_view text, double& value) {
  text = Trim(text);
  const char separator = FormatSettings().DecimalSeparator;
  // Rewrite into the one syntax from_chars reads, refusing anything else.
  std::string plain;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  size_t mantissaDigits = 0;
  bool seenSeparator = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      ++mantissaDigits;
    } else if (c == separator && !seenSeparator) {
      plain += '.';
      seenSeparator = true;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    size_t exponentDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++exponentDigits) plain += text[i];
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;
  double parsed = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
  if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) return false;
  value = parsed;
  return true;
}

double TextToFloatOr(std::string_view text, double fallback) {
  double value = fallback;
  return TextToFloat(text, value) ? value : fallback;
}

namespace {

// One section of a number pattern, split into its parts around the digits.
struct NumberSection {
  std::string_view text;
  int integerPlaceholders = 0;  // "0" and "#" before the decimal point
  int integerZeros = 0;         // placeholders from the first "0" to the point
  int fractionPlaceholders = 0;
  int lastFractionZero = 0;     // 1-based position of the last "0" after the point
  bool grouping = false;
  bool scientific = false;
  bool exponentPlus = false;  // "E+" shows the plus sign
  int exponentDigits = 0;
};

// Splits at ";" outside quotes.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (IsPatternQuote(c)) {
      i = PatternLiteralAt(pattern, i).next - 1;
    } else if (c == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(pattern.substr(start));
  return sections;
}

NumberSection ParseSection(std::string_view text) {
  NumberSection s;
  s.text = text;
  bool afterPoint = false;
  bool inExponent = false;
  bool seenIntegerZero = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The exponent's digits are the zeros right after "E+"; whatever ends
    // them counts as it would anywhere, as the renderer counts it.
    if (inExponent && c == '0') {
      ++s.exponentDigits;
      continue;
    }
    inExponent = false;
    if (IsPatternQuote(c)) {
      i = PatternLiteralAt(text, i).next - 1;
    } else if ((c == 'E' || c == 'e') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
      s.scientific = true;
      s.exponentPlus = text[i + 1] == '+';
      inExponent = true;
      ++i;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++s.fractionPlaceholders;
        if (c == '0') s.lastFractionZero = s.fractionPlaceholders;
      } else {
        ++s.integerPlaceholders;
        if (c == '0') seenIntegerZero = true;
        if (seenIntegerZero) ++s.integerZeros;
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else if (c == ',') {
      s.grouping = true;
    }
  }
  return s;
}

// The digits of `magnitude` (>= 0) with `decimals` places: its 15
// significant digits rounded half away from zero, as a reader of the
// decimal expects (2,5 gives 3, and 1,005 gives 1,01 though its double lies
// just below). `integer` is at least "0".
void RoundedDigits(double magnitude, int decimals, std::string& integer, std::string& fraction) {
  Digits d = SignificantDigits(magnitude);
  if (magnitude == 0) d = {"0", 0};
  // Position of the first digit not kept, counted in d.digits.
  const int kept = d.exponent + 1 + decimals;
  if (kept < static_cast<int>(d.digits.size())) {
    const bool up = kept >= 0 && d.digits[static_cast<size_t>(kept)] >= '5';
    d.digits.resize(static_cast<size_t>(std::max(kept, 0)));
    if (up) {
      int at = kept - 1;
      for (; at >= 0 && d.digits[static_cast<size_t>(at)] == '9'; --at) d.digits[static_cast<size_t>(at)] = '0';
      if (at >= 0) {
        ++d.digits[static_cast<size_t>(at)];
      } else {
        d.digits.insert(0, 1, '1');
        ++d.exponent;
      }
    }
    if (d.digits.empty()) d = {"0", 0};
  }
  // d.digits[0] stands at 10^exponent.
  const int integerDigits = d.exponent + 1;
  integer.clear();
  fraction.clear();
  for (int place = std::max(integerDigits, 1) - 1; place >= -decimals; --place) {
    const int index = d.exponent - place;
    const char digit = index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)] : '0';
    (place >= 0 ? integer : fraction) += digit;
  }
}

// Renders |value| with one section; the sign is the caller's business.
std::string RenderSection(const NumberSection& s, double magnitude) {
  const TFormatSettings& fs = FormatSettings();
  int exponent = 0;
  if (s.scientific && magnitude != 0) {
    const int integerDigits = std::max(1, s.integerPlaceholders);
    exponent = static_cast<int>(std::floor(std::log10(magnitude))) - (integerDigits - 1);
    // More integer places than a double has decimal exponents: no scaling
    // would stay finite, so the number shows unscaled.
    const double scale = std::pow(10.0, exponent);
    if (scale > 0 && std::isfinite(scale) && std::isfinite(magnitude / scale)) magnitude /= scale;
    else exponent = 0;
    // Rounding may carry into one more integer digit (9,995 -> 10,00).
    if (std::round(magnitude * std::pow(10.0, s.fractionPlaceholders)) >=
        std::pow(10.0, integerDigits + s.fractionPlaceholders)) {
      magnitude /= 10;
      ++exponent;
    }
  }
  std::string integer, fraction;
  RoundedDigits(magnitude, s.fractionPlaceholders, integer, fraction);
  while (static_cast<int>(fraction.size()) > s.lastFractionZero && !fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  if (integer == "0") integer.clear();
  if (static_cast<int>(integer.size()) < s.integerZeros)
    integer.insert(0, static_cast<size_t>(s.integerZeros) - integer.size(), '0');

  std::string out;
  int integerSeen = 0;   // placeholders of the integer part met so far
  int fractionSeen = 0;  // placeholders of the fraction met so far
  bool afterPoint = false;
  const int extra = static_cast<int>(integer.size()) - s.integerPlaceholders;
  auto emitIntegerDigit = [&](int index) {
    out += integer[static_cast<size_t>(index)];
    const int right = static_cast<int>(integer.size()) - 1 - index;
    if (s.grouping && right > 0 && right % 3 == 0) out += fs.ThousandSeparator;
  };
  for (size_t i = 0; i < s.text.size(); ++i) {
    const char c = s.text[i];
    if (IsPatternQuote(c)) {
      const TPatternLiteral literal = PatternLiteralAt(s.text, i);
      out += literal.text;
      i = literal.next - 1;
    } else if ((c == 'E' || c == 'e') && i + 1 < s.text.size() && (s.text[i + 1] == '+' || s.text[i + 1] == '-')) {
      out += c;
      if (exponent < 0) out += '-';
      else if (s.exponentPlus) out += '+';
      std::string digits = std::to_string(std::abs(exponent));
      if (static_cast<int>(digits.size()) < s.exponentDigits)
        digits.insert(0, static_cast<size_t>(s.exponentDigits) - digits.size(), '0');
      out += digits;
      ++i;
      while (i + 1 < s.text.size() && s.text[i + 1] == '0') ++i;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        if (fractionSeen < static_cast<int>(fraction.size())) out += fraction[static_cast<size_t>(fractionSeen)];
        ++fractionSeen;
      } else {
        // The first placeholder also takes the digits that have no place of their own.
        const int first = integerSeen == 0 ? 0 : integerSeen + extra;
        const int last = integerSeen + extra;
        const int end = std::min(last, static_cast<int>(integer.size()) - 1);
        for (int index = std::max(first, 0); index <= end; ++index) emitIntegerDigit(index);
        ++integerSeen;
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      if (integerSeen == 0)
        for (int index = 0; index < static_cast<int>(integer.size()); ++index) emitIntegerDigit(index);
      if (!fraction.empty()) out += fs.DecimalSeparator;
    } else if (c != ',') {
      out += c;
    }
  }
  if (!afterPoint && s.integerPlaceholders == 0)
    for (int index = 0; index < static_cast<int>(integer.size()); ++index) emitIntegerDigit(index);
  return out;
}

bool HasDigitOtherThanZero(std::string_view text) {
  for (char c : text)
    if (c >= '1' && c <= '9') return true;
  return false;
}

}  // namespace

std::string FormatFloat(std::string_view pattern, double value) {
  if (std::isnan(value) || std::isinf(value)) return FloatToText(value);
  const auto sections = SplitSections(pattern);
  std::string_view chosen = sections[0];
  bool signInPattern = false;
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    chosen = sections[1];
    signInPattern = true;
  } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
    chosen = sections[2];
  }
  if (chosen.empty()) return FloatToText(value);
  const std::string body = RenderSection(ParseSection(chosen), std::fabs(value));
  // A negative value that rounds to nothing shown carries no minus sign.
  if (value < 0 && !signInPattern && HasDigitOtherThanZero(body)) return "-" + body;
  return body;
}

}  // namespace sp
