/*
 * Builds Excel number format codes from OpenDocument data styles as their elements stream in. A
 * data style's start tag resets code_, each child element appends its piece, literal text is
 * collected and quoted at its end tag, and the finished code is stored under the data style's
 * name. Table-cell styles record their parent and their data style name. FormatIndexOf resolves a
 * cell style through its parents on first use, appends the Windows-1252 code to codes_ and caches
 * the index per cell style, so two cell styles sharing a data style get two indices.
 */
#include "workbook/opendocumentstyles.h"

#include <charconv>

#include "support/text1252.h"

namespace sp {

namespace {

constexpr int kMaxPlaces = 30;

// A count attribute (decimal places, digits); `fallback` when absent or not
// a number, at most kMaxPlaces.
int Count(const TXmlAttributes& a, std::string_view name, int fallback) {
  // For example "2" gives 2, "40" gives 30, and "-1", "" and "2.5" each give the fallback.
  const std::string_view text = a.Value(name);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return fallback;
  return std::min(value, kMaxPlaces);
}

// The elements that open a data style in StartElement and store its code in EndElement.
bool IsDataStyle(std::string_view name) {
  return name == "number-style" || name == "percentage-style" || name == "currency-style" || name == "date-style" ||
         name == "time-style" || name == "text-style";
}

// "#,##0" and the like: `digits` zeros at least, a group separator when asked.
std::string IntegerCode(int digits, bool grouping) {
  // Traced: digits 1 with grouping gives "###0", and the comma inserted three from the end gives
  // "#,##0". digits 5 gives "00,000". The padding to four characters keeps the insert position at
  // 1 or more.
  if (!grouping) return digits > 0 ? std::string(static_cast<size_t>(digits), '0') : "#";
  std::string code = std::string(static_cast<size_t>(std::max(0, 4 - digits)), '#') +
                     std::string(static_cast<size_t>(digits), '0');
  code.insert(code.size() - 3, 1, ',');
  return code;
}

// ".00##": `places` decimals of which the first `shown` always stand.
std::string DecimalsCode(int places, int shown) {
  // For example, places 4 and shown 2 give ".00##"; places 0 gives nothing.
  if (places <= 0) return {};
  shown = std::min(shown, places);
  return "." + std::string(static_cast<size_t>(shown), '0') + std::string(static_cast<size_t>(places - shown), '#');
}

}  // namespace

void TOpenDocumentStyles::StartElement(std::string_view name, const TXmlAttributes& a) {
  if (IsDataStyle(name)) {
    inDataStyle_ = true;
    name_ = a.Value("name");
    code_.clear();
    percentage_ = name == "percentage-style";
    // Hours count as elapsed only when truncate-on-overflow is explicitly "false".
    truncate_ = a.Value("truncate-on-overflow") != "false";
    return;
  }
  if (name == "style") {
    // A later definition of a name replaces the earlier one. Once kMaxStyles names are held, all
    // further definitions are dropped, replacements included.
    if (a.Value("family") == "table-cell" && cellStyles_.size() < kMaxStyles)
      cellStyles_[std::string(a.Value("name"))] = {std::string(a.Value("parent-style-name")),
                                                   std::string(a.Value("data-style-name"))};
    return;
  }
  // Elements outside a data style add nothing.
  if (!inDataStyle_) return;
  const bool isLong = a.Value("style") == "long";
  std::string part;
  if (name == "number") {
    // Without a decimal-places attribute the piece is "General". min-decimal-places defaults to
    // all places. For example, decimal-places 2, grouping true and min-integer-digits 1 give
    // "#,##0.00".
    bool fixed = false;
    a.Value("decimal-places", &fixed);
    const int places = Count(a, "decimal-places", 0);
    // Without decimal places the number shows as many as it has.
    part = fixed ? IntegerCode(Count(a, "min-integer-digits", 0), a.Value("grouping") == "true") +
                       DecimalsCode(places, Count(a, "min-decimal-places", places))
                 : "General";
  } else if (name == "scientific-number") {
    // For example, decimal-places 2 with the defaults gives "0.00E+00". At least one integer digit
    // and one exponent digit always stand.
    const int places = Count(a, "decimal-places", 0);
    part = IntegerCode(std::max(1, Count(a, "min-integer-digits", 1)), false) + DecimalsCode(places, places) + "E+" +
           std::string(static_cast<size_t>(std::max(1, Count(a, "min-exponent-digits", 2))), '0');
  } else if (name == "fraction") {
    part = "# ?/?";
  } else if (name == "text" || name == "currency-symbol") {
    // The text is gathered by Text and quoted by AddLiteral at the end tag.
    inLiteral_ = true;
    literal_.clear();
  } else if (name == "text-content") {
    part = "@";
  } else if (name == "day") {
    part = isLong ? "dd" : "d";
  } else if (name == "month") {
    part = a.Value("textual") == "true" ? (isLong ? "mmmm" : "mmm") : (isLong ? "mm" : "m");
  } else if (name == "year") {
    part = isLong ? "yyyy" : "yy";
  } else if (name == "day-of-week") {
    part = isLong ? "dddd" : "ddd";
  } else if (name == "hours") {
    // Not truncating shows hours as elapsed, "[h]" or "[hh]".
    part = truncate_ ? (isLong ? "hh" : "h") : (isLong ? "[hh]" : "[h]");
  } else if (name == "minutes") {
    part = isLong ? "mm" : "m";
  } else if (name == "seconds") {
    // All decimals of the seconds are shown, so decimal-places 1 gives "ss.0".
    part = (isLong ? "ss" : "s") + DecimalsCode(Count(a, "decimal-places", 0), kMaxPlaces);
  } else if (name == "am-pm") {
    part = "AM/PM";
  }
  // A piece that would pass kMaxCodeLength is dropped whole; a later, shorter piece may still fit.
  if (code_.size() + part.size() <= kMaxCodeLength) code_ += part;
}

void TOpenDocumentStyles::EndElement(std::string_view name) {
  if (inLiteral_ && (name == "text" || name == "currency-symbol")) {
    inLiteral_ = false;
    AddLiteral(literal_);
  } else if (inDataStyle_ && IsDataStyle(name)) {
    inDataStyle_ = false;
    // Stored under its name even when the code is empty; a later style of the same name replaces
    // it.
    if (dataStyles_.size() < kMaxStyles) dataStyles_[name_] = code_;
  }
}

void TOpenDocumentStyles::Text(std::string_view text) {
  // A text chunk that would pass the limit is dropped whole.
  if (inLiteral_ && literal_.size() + text.size() <= kMaxCodeLength) literal_.append(text);
}

void TOpenDocumentStyles::AddLiteral(std::string_view utf8) {
  // Quoted, but a percentage style's "%" stays the code that scales.
  std::string part;
  // Whether a quote is open. Quotes are opened and closed only where the text switches between
  // literal characters and a percentage "%".
  bool open = false;
  for (const char c : utf8) {
    const bool literal = !(percentage_ && c == '%');
    if (literal != open) {
      part += '"';
      open = literal;
    }
    // A double quote closes the quoted run, adds an escaped quote and reopens it. Traced: a"b
    // gives "a"\""b", and in a percentage style " %" gives " "% .
    if (c == '"') part += "\"\\\"\"";
    else part += c;
  }
  if (open) part += '"';
  if (code_.size() + part.size() <= kMaxCodeLength) code_ += part;
}

int32_t TOpenDocumentStyles::FormatIndexOf(std::string_view cellStyle) {
  const std::string key(cellStyle);
  if (const auto known = indexOf_.find(key); known != indexOf_.end()) return known->second;
  // An unknown name is not cached, so a style defined after a lookup is still found later.
  if (!cellStyles_.contains(key)) return -1;
  int32_t index = -1;
  std::string style = key;
  // A few parents at most; the bound also ends a cycle.
  for (int depth = 0; depth < 8; ++depth) {
    const auto found = cellStyles_.find(style);
    if (found == cellStyles_.end()) break;
    if (!found->second.dataStyle.empty()) {
      const auto data = dataStyles_.find(found->second.dataStyle);
      if (data != dataStyles_.end() && !data->second.empty()) {
        index = static_cast<int32_t>(codes_.size());
        codes_.push_back(Utf8ToAnsi(data->second));
      }
      break;
    }
    style = found->second.parent;
  }
  // Cached, so every later lookup of this style returns the same index, even if the styles change
  // afterwards.
  indexOf_.emplace(key, index);
  return index;
}

}  // namespace sp
