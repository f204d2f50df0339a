/*
 * Turns the locale-free value texts of XML workbooks into doubles. Numbers go through
 * std::from_chars, with xsd's INF and -INF as a fallback. ISO dates with an optional time become
 * day counts through EncodeDate. Durations are summed into days unit by unit. Small cursor helpers
 * consume characters from the front of a string_view and return false at the first mismatch. Each
 * public parser writes `result` only in its last step, so a failure leaves the caller's value as
 * it was.
 */
#include "workbook/xmlvalues.h"

#include <charconv>
#include <cmath>

#include "support/formatting.h"
#include "support/text1252.h"

namespace sp {

namespace {

// Reads `digits` decimal digits (exactly, when `exact`) at the front of `text`.
bool TakeNumber(std::string_view& text, int digits, bool exact, int& value) {
  // Reads at most `digits` digits. With `exact`, fewer digits fail, so "7:30" is refused as an
  // hour while "2024-03" gives 2024 and leaves "-03". `value` is overwritten even when false is
  // returned.
  size_t n = 0;
  value = 0;
  while (n < text.size() && n < static_cast<size_t>(digits) && text[n] >= '0' && text[n] <= '9')
    value = value * 10 + (text[n++] - '0');
  if (n == 0 || (exact && n != static_cast<size_t>(digits))) return false;
  text.remove_prefix(n);
  return true;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// "HH:MM[:SS[.fff]]" as a fraction of a day.
bool TakeTime(std::string_view& text, double& days) {
  int hour, minute, second = 0;
  // Hour and minute take exactly two digits each. Seconds and their fraction are optional.
  if (!TakeNumber(text, 2, true, hour) || !TakeChar(text, ':') || !TakeNumber(text, 2, true, minute)) return false;
  double fraction = 0;
  if (TakeChar(text, ':')) {
    if (!TakeNumber(text, 2, true, second)) return false;
    if (TakeChar(text, '.') || TakeChar(text, ',')) {
      double scale = 0.1;
      const size_t before = text.size();
      // Each further digit is worth a tenth of the one before: ".25" gives 0.2 + 0.05 = 0.25. A
      // '.' or ',' with no digit after it fails at the size check below.
      while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        fraction += (text.front() - '0') * scale;
        scale /= 10;
        text.remove_prefix(1);
      }
      if (text.size() == before) return false;
    }
  }
  // The hour may be 24 and the second 60. For example, "13:45:00.5" gives (46800 + 2700 + 0.5) /
  // 86400 ≈ 0.57292 of a day.
  if (hour > 24 || minute > 59 || second > 60) return false;
  days = (hour * 3600.0 + minute * 60.0 + second + fraction) / 86400.0;
  return true;
}

}  // namespace

bool ParseXmlNumber(std::string_view text, double& result) {
  text = Trim(text);
  // One leading '+' is dropped here because from_chars does not accept it, so "++1" still fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double value;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be consumed: "1.5x" is refused unless it is one of the two special
  // spellings.
  if (error != std::errc() || end != text.data() + text.size()) {
    // xsd:double's special values.
    if (text == "INF") value = HUGE_VAL;
    else if (text == "-INF") value = -HUGE_VAL;
    else return false;
  }
  result = value;
  return true;
}

bool ParseIsoDateTime(std::string_view text, double& result) {
  text = Trim(text);
  int year, month, day;
  if (!TakeNumber(text, 4, true, year) || !TakeChar(text, '-') || !TakeNumber(text, 2, true, month) ||
      !TakeChar(text, '-') || !TakeNumber(text, 2, true, day))
    return false;
  TDateTime date;
  if (!EncodeDate(year, month, day, date)) return false;
  double time = 0;
  // A time is read only after 'T'. A bare trailing "T" fails because TakeTime needs digits.
  if (TakeChar(text, 'T') && !TakeTime(text, time)) return false;
  // A zone ("Z", "+01:00") is dropped: the cell shows the time as written.
  if (!text.empty() && text.front() != 'Z' && text.front() != '+' && text.front() != '-') return false;
  result = date + time;
  return true;
}

bool ParseIsoDuration(std::string_view text, double& result) {
  text = Trim(text);
  const bool negative = TakeChar(text, '-');
  if (!TakeChar(text, 'P')) return false;
  double days = 0;
  bool inTime = false, any = false;
  while (!text.empty()) {
    // Once 'T' is seen, 'M' means minutes. Before it, only D and W are accepted, so years and
    // months fail.
    if (TakeChar(text, 'T')) {
      inTime = true;
      continue;
    }
    double number;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Each number must be non-negative and followed by a unit letter. "P1DT2H" gives 1 + 2/24 ≈
    // 1.0833 days. "P" and "PT" alone fail because `any` stays false.
    if (error != std::errc() || end == text.data() + text.size() || number < 0) return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    const char unit = text.front();
    text.remove_prefix(1);
    if (!inTime && unit == 'D') days += number;
    else if (!inTime && unit == 'W') days += number * 7;
    else if (inTime && unit == 'H') days += number / 24;
    else if (inTime && unit == 'M') days += number / 1440;
    else if (inTime && unit == 'S') days += number / 86400;
    else return false;
    any = true;
  }
  if (!any) return false;
  result = negative ? -days : days;
  return true;
}

}  // namespace sp
