/*
 * Turns a cell value into the text a spreadsheet number format would show. The format code is
 * split into at most four sections and one is chosen by the value's sign, by zero, or by the value
 * being text. That section is then broken into tokens and handed to one of three renderers: dates
 * and times go to FormatDateTime, numbers to FormatFloat, and texts are filled in around "@". For
 * every token that is not a format code of its own, the renderers pass on quoted pattern text. A
 * fraction, a date outside the calendar, a non-finite number, or any other case no renderer takes
 * falls back to CellText.
 */
#include "workbook/numberformattext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "support/formatting.h"
#include "workbook/celltext.h"

namespace sp {

namespace {

enum class TTokenKind { Literal, Digit, Point, Comma, Percent, Exponent, General, TextSign, Date, AmPm, Elapsed };

// One element of a section. Date and Elapsed tokens name their code by its
// lower-case letter (d m y h s) and how often it stands.
struct TToken {
  // Only Date and Elapsed tokens use letter and count; the other kinds leave them at zero.
  TTokenKind kind;
  std::string text;  // Literal: the text shown; Digit, Exponent, AmPm: as written
  char letter = 0;
  size_t count = 0;
};

using TTokens = std::vector<TToken>;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Matches ASCII letters in any case. A word that would run past the text's end never matches.
bool HasAt(std::string_view text, size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(text[at + i]) != Lower(word[i])) return false;
  return true;
}

// The position after the part that starts at `at` and may hold a ";" that
// separates nothing: a quoted text, an escaped or spacing character, a bracket.
size_t SkipPart(std::string_view code, size_t at) {
  // An unclosed quote or bracket runs to the end of the code. An escape, "_" or "*" in the last
  // position stops at the end instead of passing it.
  const char c = code[at];
  if (c == '"' || c == '[') {
    const size_t close = code.find(c == '"' ? '"' : ']', at + 1);
    return close == code.npos ? code.size() : close + 1;
  }
  if (c == '\\' || c == '_' || c == '*') return std::min(at + 2, code.size());
  return at + 1;
}

// At most four sections; more are left out.
std::vector<std::string_view> SplitSections(std::string_view code) {
  // A ";" inside a quote, a bracket or after an escape separates nothing. For "a;b;c;d;e" the
  // fourth ";" pushes "d" and returns, so "e" is dropped. A code without ";" gives one section.
  std::vector<std::string_view> sections;
  size_t start = 0;
  for (size_t i = 0; i < code.size();) {
    if (code[i] != ';') {
      i = SkipPart(code, i);
      continue;
    }
    sections.push_back(code.substr(start, i - start));
    start = ++i;
    if (sections.size() == 4) return sections;
  }
  sections.push_back(code.substr(start));
  return sections;
}

// The text from `at` + 1 up to `close` (not found: to the end).
std::string_view Between(std::string_view text, size_t at, char close) {
  // `at` is the opening character itself, which is left out.
  const size_t end = text.find(close, at + 1);
  return text.substr(at + 1, (end == text.npos ? text.size() : end) - at - 1);
}

bool IsElapsed(std::string_view inside) {
  if (inside.empty()) return false;
  const char unit = Lower(inside[0]);
  if (unit != 'h' && unit != 'm' && unit != 's') return false;
  return std::all_of(inside.begin(), inside.end(), [unit](char c) { return Lower(c) == unit; });
}

// Joins text that directly follows a Literal into that same token. Empty text adds nothing.
void AddLiteral(TTokens& tokens, std::string_view text) {
  if (text.empty()) return;
  if (tokens.empty() || tokens.back().kind != TTokenKind::Literal) tokens.push_back({TTokenKind::Literal, {}});
  tokens.back().text += text;
}

// Each step moves on to SkipPart's end. Codes longer than one character ("general", "am/pm", a run
// of date letters, "E+") set `i` themselves and continue.
TTokens Tokenize(std::string_view section) {
  TTokens tokens;
  for (size_t i = 0; i < section.size();) {
    const char c = section[i];
    const size_t next = SkipPart(section, i);
    if (c == '"') {
      AddLiteral(tokens, Between(section, i, '"'));
    } else if (c == '\\') {
      AddLiteral(tokens, section.substr(i + 1, next - i - 1));
    } else if (c == '_') {
      AddLiteral(tokens, " ");
    } else if (c == '*') {
      // A fill to the column's width: nothing in a text.
    } else if (c == '[') {
      const std::string_view inside = Between(section, i, ']');
      if (IsElapsed(inside)) {
        // IsElapsed has just proved that `inside` is not empty.
        tokens.push_back({TTokenKind::Elapsed, {}, Lower(inside[0]), inside.size()});
      } else if (!inside.empty() && inside[0] == '$') {
        // A currency or locale tag keeps the text between "$" and "-". For example, "[$USD-409]"
        // gives the literal "USD", and "[$-409]" gives nothing. Colours and conditions add no
        // token.
        AddLiteral(tokens, inside.substr(1, inside.find('-') == inside.npos ? inside.npos : inside.find('-') - 1));
      }
    } else if (HasAt(section, i, "general")) {
      tokens.push_back({TTokenKind::General, {}});
      i += 7;
      continue;
    } else if (HasAt(section, i, "am/pm") || HasAt(section, i, "a/p")) {
      const size_t length = HasAt(section, i, "am/pm") ? 5 : 3;
      tokens.push_back({TTokenKind::AmPm, std::string(section.substr(i, length))});
      i += length;
      continue;
    } else if (std::string_view("dmyhs").find(Lower(c)) != std::string_view::npos) {
      // A run of one letter in any case becomes one token, so "yyyy" is y×4 and "Mm" is m×2.
      size_t count = 1;
      while (i + count < section.size() && Lower(section[i + count]) == Lower(c)) ++count;
      tokens.push_back({TTokenKind::Date, {}, Lower(c), count});
      i += count;
      continue;
    } else if (c == '0' || c == '#' || c == '?') {
      tokens.push_back({TTokenKind::Digit, std::string(1, c)});
    } else if (c == '.') {
      tokens.push_back({TTokenKind::Point, {}});
    } else if (c == ',') {
      tokens.push_back({TTokenKind::Comma, {}});
    } else if (c == '%') {
      tokens.push_back({TTokenKind::Percent, {}});
    } else if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
      tokens.push_back({TTokenKind::Exponent, std::string(section.substr(i, 2))});
      i += 2;
      continue;
    } else if (c == '@') {
      tokens.push_back({TTokenKind::TextSign, {}});
    } else {
      AddLiteral(tokens, section.substr(i, 1));
    }
    i = next;
  }
  return tokens;
}

bool Has(const TTokens& tokens, TTokenKind kind) {
  return std::any_of(tokens.begin(), tokens.end(), [kind](const TToken& t) { return t.kind == kind; });
}

// Text for the pattern formatters that stands for itself, whatever it holds.
void AppendQuoted(std::string& pattern, std::string_view text) {
  // Wraps text for the pattern formatters. A '"' goes inside single quotes and every other
  // character inside double quotes, with a switch whenever the needed quote changes. For example,
  // a"b becomes "a"'"'"b". Empty text adds nothing.
  char open = 0;
  for (const char c : text) {
    const char quote = c == '"' ? '\'' : '"';
    if (open != quote) {
      if (open) pattern += open;
      pattern += quote;
      open = quote;
    }
    pattern += c;
  }
  if (open) pattern += open;
}

// What a token stands for when it is no code of the section's kind.
std::string_view SourceText(const TToken& token) {
  switch (token.kind) {
    case TTokenKind::Point: return ".";
    case TTokenKind::Comma: return ",";
    case TTokenKind::Percent: return "%";
    default: return token.text;
  }
}

// ---- numbers ----------------------------------------------------------------

std::optional<std::string> RenderNumber(const TTokens& tokens, double value, bool showMinus) {
  // Digit placeholders before the first point or exponent make up the integer part, which ends at
  // `end`.
  const auto isDigit = [&](size_t k) { return tokens[k].kind == TTokenKind::Digit; };
  size_t end = tokens.size();  // the end of the integer part
  for (size_t k = 0; k < tokens.size(); ++k)
    if (tokens[k].kind == TTokenKind::Point || tokens[k].kind == TTokenKind::Exponent) {
      end = k;
      break;
    }
  bool grouping = false;
  double scale = 1;
  bool digitBefore = false;
  for (size_t k = 0; k < tokens.size(); ++k) {
    const TToken& token = tokens[k];
    if (token.kind == TTokenKind::Percent) scale *= 100;
    // A literal holding "/" with a digit placeholder before it and at or after it is a fraction
    // such as "# ?/?". This renderer returns nothing for it, so CellText is used.
    if (token.kind == TTokenKind::Literal && token.text.find('/') != std::string::npos && digitBefore &&
        std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(k), tokens.end(),
                    [](const TToken& t) { return t.kind == TTokenKind::Digit; }))
      return std::nullopt;  // a fraction
    // A comma after a digit in the integer part, with a digit after the run of commas, asks for
    // grouping, as in "#,##0". Any other such comma divides by 1000: "0,," has two trailing
    // commas, so scale is 1/1000000. Commas after the point do not scale.
    if (token.kind == TTokenKind::Comma && k < end && digitBefore) {
      size_t after = k + 1;
      while (after < end && tokens[after].kind == TTokenKind::Comma) ++after;
      if (after < end && isDigit(after)) grouping = true;
      else scale /= 1000;
    }
    if (isDigit(k)) digitBefore = true;
  }
  const double scaled = value * scale;
  if (!std::isfinite(scaled)) return std::nullopt;
  const double magnitude = std::fabs(scaled);
  // When the negative section was chosen, showMinus is false and the magnitude is shown, so only
  // the section's own text carries the sign.
  const bool minus = showMinus && scaled < 0;

  std::string pattern;
  std::string plain;  // the text when no digit placeholder stands
  bool pointSeen = false;
  bool groupingPlaced = false;
  for (const TToken& token : tokens) {
    switch (token.kind) {
      case TTokenKind::Digit:
        // "?" is rendered like "#". The comma tokens are dropped, and a single "," is put after
        // the first integer placeholder only when grouping was found.
        pattern += token.text == "0" ? '0' : '#';
        if (grouping && !groupingPlaced && !pointSeen) {
          pattern += ',';
          groupingPlaced = true;
        }
        break;
      case TTokenKind::Point:
        // Only the first point is a decimal point; later ones are quoted text.
        if (!pointSeen) pattern += '.';
        else AppendQuoted(pattern, ".");
        pointSeen = true;
        break;
      case TTokenKind::Comma:
      case TTokenKind::TextSign:
        break;
      case TTokenKind::Exponent:
        pattern += token.text;
        break;
      case TTokenKind::General: {
        // "General" inserts FloatToText of the magnitude as quoted text.
        const std::string general = FloatToText(magnitude);
        AppendQuoted(pattern, general);
        plain += general;
        break;
      }
      default:
        AppendQuoted(pattern, SourceText(token));
        plain += SourceText(token);
        break;
    }
  }
  // With no digit placeholder the plain text is returned. A single "General" section and -5 give
  // "-" followed by FloatToText(5).
  if (!Has(tokens, TTokenKind::Digit)) return minus ? "-" + plain : plain;
  return FormatFloat(pattern, minus ? scaled : magnitude);
}

// ---- dates and times --------------------------------------------------------

// Whether the code after token `k` that comes first is seconds.
bool SecondsFollow(const TTokens& tokens, size_t k) {
  // Literals are passed over; only the next Date or Elapsed code decides. In "mm:ss" the m's are
  // followed by seconds.
  for (size_t n = k + 1; n < tokens.size(); ++n) {
    const TToken& t = tokens[n];
    if (t.kind == TTokenKind::Date || t.kind == TTokenKind::Elapsed) return t.letter == 's';
  }
  return false;
}

// How many placeholders follow the point after seconds at token `k` (0..3).
size_t TenthsAfter(const TTokens& tokens, size_t k) {
  // For "ss.000" this gives 3; "ss.00000" is capped at 3.
  if (k + 1 >= tokens.size() || tokens[k + 1].kind != TTokenKind::Point) return 0;
  size_t count = 0;
  while (k + 2 + count < tokens.size() && tokens[k + 2 + count].kind == TTokenKind::Digit) ++count;
  return std::min<size_t>(count, 3);
}

std::string Padded(int64_t number, size_t width) {
  std::string digits = std::to_string(number);
  // A number wider than `width` keeps all its digits.
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::optional<std::string> RenderDate(const TTokens& tokens, double value) {
  if (value < 0 || !InCalendar(value)) return std::nullopt;
  // Rounded to the shown precision first, so 10:59:59,7 shows as 11:00:00.
  bool time = false;
  size_t tenths = 0;
  // The most decimal places shown after any seconds code sets the rounding unit.
  for (size_t k = 0; k < tokens.size(); ++k) {
    const TToken& t = tokens[k];
    const bool hourOrSecond = t.kind == TTokenKind::Date && (t.letter == 'h' || t.letter == 's');
    time = time || hourOrSecond || t.kind == TTokenKind::AmPm || t.kind == TTokenKind::Elapsed;
    if (hourOrSecond && t.letter == 's') tenths = std::max(tenths, TenthsAfter(tokens, k));
  }
  static constexpr int64_t kPowers[] = {1, 10, 100, 1000};
  const int64_t perSecond = kPowers[tenths];
  const double units = std::round(value * 86400.0 * static_cast<double>(perSecond));
  // Formats without any time code keep the value unrounded.
  if (time) value = units / (86400.0 * static_cast<double>(perSecond));
  // Rounding up can carry a value past the calendar's end.
  if (!InCalendar(value)) return std::nullopt;
  // With tenths 2 and 1.5 seconds, units is 150, totalSeconds is 1 and fraction is 50.
  const auto whole = static_cast<int64_t>(units);
  const int64_t totalSeconds = whole / perSecond;
  const int64_t fraction = whole % perSecond;

  const TFormatSettings& fs = FormatSettings();
  std::string pattern;
  char previous = 0;  // the letter of the code before
  for (size_t k = 0; k < tokens.size(); ++k) {
    const TToken& t = tokens[k];
    // Elapsed counts from day zero, so 1.5 days shows under "[h]" as 36. "[mm]" gives total
    // minutes, not a remainder, padded to the bracket's letter count: 0.125 days under "[hh]"
    // gives "03".
    if (t.kind == TTokenKind::Elapsed) {
      const int64_t divisor = t.letter == 'h' ? 3600 : t.letter == 'm' ? 60 : 1;
      AppendQuoted(pattern, Padded(totalSeconds / divisor, t.count));
      previous = t.letter;
      continue;
    }
    if (t.kind == TTokenKind::AmPm) {
      pattern += t.text;
      continue;
    }
    if (t.kind != TTokenKind::Date) {
      AppendQuoted(pattern, SourceText(t));
      continue;
    }
    switch (t.letter) {
      case 'd': pattern.append(std::min<size_t>(t.count, 4), 'd'); break;
      // One or two y's give "yy"; "yyy" and longer give "yyyy".
      case 'y': pattern += t.count <= 2 ? "yy" : "yyyy"; break;
      case 'h': pattern += t.count >= 2 ? "hh" : "h"; break;
      case 's': {
        pattern += t.count >= 2 ? "ss" : "s";
        const size_t shown = TenthsAfter(tokens, k);
        if (shown > 0) {
          // The digits are cut from the fraction padded to the largest precision. With fraction 50
          // at tenths 2, a seconds code followed by ".0" shows "5". The point and its placeholders
          // are then skipped.
          const std::string digits = Padded(fraction, tenths).substr(0, shown);
          AppendQuoted(pattern, std::string(1, fs.DecimalSeparator) + digits);
          k += 1 + TenthsAfter(tokens, k);
        }
        break;
      }
      case 'm':
        // An m of at most two letters after an hour or before seconds is written as "n" or "nn".
        // Five m's give the first letter of the long month name, and otherwise m stays, capped at
        // four.
        if (t.count <= 2 && (previous == 'h' || SecondsFollow(tokens, k))) {
          pattern += t.count == 2 ? "nn" : "n";
        } else if (t.count == 5) {
          int year, month, day;
          DecodeDate(value, year, month, day);
          AppendQuoted(pattern, fs.LongMonthNames[month - 1].substr(0, 1));
        } else {
          pattern.append(std::min<size_t>(t.count, 4), 'm');
        }
        break;
    }
    previous = t.letter;
  }
  return FormatDateTime(pattern, value);
}

// ---- texts ------------------------------------------------------------------

std::string RenderText(const TTokens& tokens, const std::string& text) {
  // Only "@" and literal text appear; digits, points and date codes in a text section are dropped.
  std::string out;
  for (const TToken& t : tokens) {
    if (t.kind == TTokenKind::TextSign) out += text;
    else if (t.kind == TTokenKind::Literal) out += t.text;
  }
  return out;
}

}  // namespace

std::string NumberFormatText(const TCellValue& value, std::string_view formatCode) {
  const TValueKind kind = value.Kind();
  // Null and boolean values, an empty code and a code longer than kMaxFormatCode all show as
  // CellText.
  if (kind == TValueKind::Null || kind == TValueKind::Boolean || formatCode.empty() ||
      formatCode.size() > kMaxFormatCode)
    return CellText(value);
  const std::vector<std::string_view> sections = SplitSections(formatCode);
  if (kind == TValueKind::Text) {
    const std::string text = CellText(value);
    // Text uses the fourth section, or else the first. With "0.00", "abc" stays "abc"; with
    // "0;0;0;\"x\"@" it becomes "xabc".
    const TTokens tokens = Tokenize(sections.size() >= 4 ? sections[3] : sections[0]);
    if (sections.size() < 4 && !Has(tokens, TTokenKind::TextSign)) return text;
    return RenderText(tokens, text);
  }
  const double number = kind == TValueKind::Integer ? value.AsInteger() : value.AsDouble();
  if (!std::isfinite(number)) return CellText(value);
  size_t chosen = 0;
  bool showMinus = true;
  // A negative value takes the second section without a minus, and zero takes the third. Any other
  // value, or a code with too few sections, uses the first section with the minus shown.
  if (number < 0 && sections.size() >= 2) {
    chosen = 1;
    showMinus = false;
  } else if (number == 0 && sections.size() >= 3) {
    chosen = 2;
  }
  // An empty chosen section hides the value: zero under "0;-0;" shows as "".
  if (sections[chosen].empty()) return sections.size() > 1 ? std::string() : CellText(value);
  const TTokens tokens = Tokenize(sections[chosen]);
  std::optional<std::string> text;
  if (Has(tokens, TTokenKind::Date) || Has(tokens, TTokenKind::AmPm) || Has(tokens, TTokenKind::Elapsed)) {
    // A negative value shown with its minus gets no date text and falls back to CellText.
    if (!(showMinus && number < 0)) text = RenderDate(tokens, std::fabs(number));
  } else if (!(Has(tokens, TTokenKind::TextSign) && !Has(tokens, TTokenKind::Digit))) {
    text = RenderNumber(tokens, number, showMinus);
  }
  return text ? *text : CellText(value);
}

}  // namespace sp
