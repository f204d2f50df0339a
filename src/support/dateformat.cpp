// Dates and times: the calendar, date patterns, date-time text and parsing.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "support/formatting.h"
#include "support/patternliteral.h"
#include "support/text1252.h"

namespace sp {

namespace {

// One day in milliseconds (24 * 60 * 60 * 1000), the scale between day fractions and times of day.
constexpr int64_t kMsPerDay = 86400000;

// Whole days and milliseconds of the day, rounded to the millisecond. The
// time of a negative date-time is its fraction's magnitude.
void SplitDateTime(TDateTime value, int64_t& days, int64_t& ms) {
  // Truncation goes toward zero: -1.25 gives days -1 and a remainder whose magnitude 0.25 becomes
  // ms 21600000, that is 06:00.
  days = static_cast<int64_t>(std::trunc(value));
  ms = static_cast<int64_t>(std::llround(std::fabs(value - static_cast<double>(days)) * kMsPerDay));
  // Rounding can reach a whole day, as for 0.9999999999; the time then wraps to 0 and days moves
  // one further from zero, so ms stays below kMsPerDay.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    days += value < 0 ? -1 : 1;
  }
}

// 2000 and 2024 are leap years, 1900 is not.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Indexes the table with month - 1, so month must be 1..12; EncodeDate checks it before calling.
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days since 0000-03-01 based civil conversion (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years start in March, so the leap day ends the year; January and February count with the year
  // before, and 1970-01-01 is worked as year 1969.
  y -= m <= 2;
  // Subtracting 399 rounds the division down for negative years, so each era is a full 400-year
  // cycle of 146097 days.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01: era 4, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;  // days since 1970-01-01
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp 0..9 are March to December and 10, 11 January and February, which get the next year by the
  // month <= 2 term.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
const int64_t kEpochFrom1970 = DaysFromCivil(1899, 12, 30);

// `value` in decimal, zeros in front up to `width` (at most 4) digits.
void Pad(std::string& out, int value, int width) {
  char digits[16];
  // Leaves four bytes before the digits for the zeros; a longer number is written whole, so
  // Pad(out, 7, 2) gives "07" and Pad(out, 2024, 2) gives "2024".
  char* start = digits + 4;
  char* const end = std::to_chars(start, digits + sizeof digits, value).ptr;
  while (end - start < width && start > digits) *--start = '0';
  out.append(start, static_cast<size_t>(end - start));
}

// A date-time in the calendar, taken apart once for all the fields of its patterns.
struct TDateParts {
  // weekday runs from 0 for Sunday to 6 for Saturday and indexes the day-name tables; days counts
  // from 1899-12-30.
  int year, month, day, hour, minute, second, ms, weekday;
  int64_t days, msOfDay;
};

TDateParts PartsOf(TDateTime value) {
  TDateParts p;
  SplitDateTime(value, p.days, p.msOfDay);
  CivilFromDays(p.days + kEpochFrom1970, p.year, p.month, p.day);
  p.hour = static_cast<int>(p.msOfDay / 3600000);
  p.minute = static_cast<int>(p.msOfDay / 60000 % 60);
  p.second = static_cast<int>(p.msOfDay / 1000 % 60);
  p.ms = static_cast<int>(p.msOfDay % 1000);
  // Plus 4 makes Thursday 4; the second modulo lifts negative remainders: 1899-12-30 gives (-25565
  // % 7 + 7) % 7 = 6, Saturday.
  p.weekday = static_cast<int>(((p.days + kEpochFrom1970 + 4) % 7 + 7) % 7);  // 1970-01-01: Thursday
  return p;
}

char Upper(char c) { return static_cast<char>(UpperTable[static_cast<unsigned char>(c)]); }

bool StartsWithText(std::string_view text, size_t at, std::string_view word) {
  return at + word.size() <= text.size() && SameText(text.substr(at, word.size()), word);
}

void AppendDateTime(std::string& out, std::string_view pattern, const TDateParts& parts, int depth);

// Renders one pattern; `depth` stops patterns that name each other forever.
void AppendDateTime(std::string& out, std::string_view pattern, const TDateParts& parts, int depth) {
  // Nested patterns (c, ddddd, dddddd, t, tt) recurse with depth + 1; depths 0 to 2 render and
  // deeper ones output nothing.
  if (depth > 2) return;
  const TFormatSettings& fs = FormatSettings();
  const auto [year, month, day, hour, minute, second, ms, weekday, days, msOfDay] = parts;

  // A first pass over the whole pattern sets the hour style, so a marker after the hour, as in
  // "h:nn am/pm", still gives 12 hours; quoted text cannot switch it.
  bool twelveHour = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (IsPatternQuote(pattern[i])) {
      i = PatternLiteralAt(pattern, i).next - 1;
    } else if (Upper(pattern[i]) == 'A' && (StartsWithText(pattern, i, "am/pm") || StartsWithText(pattern, i, "a/p") ||
                                            StartsWithText(pattern, i, "ampm"))) {
      twelveHour = true;
    }
  }
  // Hour 0 shows as 12, 13 as 1, and 12 stays 12.
  const int shownHour = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;

  // The last field letter rendered; an M run right after an H run gives minutes, so "hh:mm" shows
  // the minutes.
  char lastToken = 0;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const char u = Upper(c);
    size_t count = 1;
    while (i + count < pattern.size() && Upper(pattern[i + count]) == u) ++count;
    if (IsPatternQuote(c)) {
      const TPatternLiteral literal = PatternLiteralAt(pattern, i);
      out.append(literal.text);
      i = literal.next;
      continue;
    }
    if (u == 'A') {
      if (StartsWithText(pattern, i, "am/pm")) {
        // Copies "am" or "pm" from the pattern itself: "AM/PM" at 14:00 gives "PM".
        out += pattern.substr(hour < 12 ? i : i + 3, 2);  // in the pattern's letter case
        i += 5;
      } else if (StartsWithText(pattern, i, "a/p")) {
        out += hour < 12 ? pattern[i] : pattern[i + 2];
        i += 3;
      } else if (StartsWithText(pattern, i, "ampm")) {
        out += hour < 12 ? fs.TimeAMString : fs.TimePMString;
        i += 4;
      } else {
        out += c;
        ++i;
      }
      continue;
    }
    // A number written with one digit, or padded to `width` when the letter is repeated.
    auto field = [&](int number, size_t width) {
      // Fewer letters than width give the unpadded number; count is cut to width so that extra
      // letters start a new token: "hhh" at 9:00 gives "09" and then "9".
      Pad(out, number, count >= width ? static_cast<int>(width) : 1);
      count = std::min(count, width);
    };
    switch (u) {
      case 'C':
        AppendDateTime(out, fs.ShortDateFormat, parts, depth + 1);
        // Midnight shows the date alone.
        if (msOfDay != 0) {
          out += ' ';
          AppendDateTime(out, fs.LongTimeFormat, parts, depth + 1);
        }
        count = 1;
        break;
      case 'D':
        if (count == 1) Pad(out, day, 1);
        else if (count == 2) Pad(out, day, 2);
        else if (count == 3) out += fs.ShortDayNames[weekday];
        else if (count == 4) out += fs.LongDayNames[weekday];
        else if (count == 5) AppendDateTime(out, fs.ShortDateFormat, parts, depth + 1);
        else AppendDateTime(out, fs.LongDateFormat, parts, depth + 1);
        // A seventh d starts a new token.
        count = std::min<size_t>(count, 6);
        break;
      case 'M':
        // Only m and mm can be minutes; "mmm" after an hour still gives the month name.
        if (lastToken == 'H' && count <= 2) {
          Pad(out, minute, static_cast<int>(count));
        } else if (count <= 2) {
          Pad(out, month, static_cast<int>(count));
        } else if (count == 3) {
          out += fs.ShortMonthNames[month - 1];
        } else {
          out += fs.LongMonthNames[month - 1];
          count = 4;
        }
        break;
      case 'Y':
        // y and yy give two digits, 2005 as "05"; three or more give the four-digit year.
        if (count <= 2) Pad(out, year % 100, 2);
        else Pad(out, year, 4);
        count = std::min<size_t>(count, 4);
        break;
      case 'H':
        field(shownHour, 2);
        break;
      case 'N':
        field(minute, 2);
        break;
      case 'S':
        field(second, 2);
        break;
      case 'Z':
        field(ms, 3);
        break;
      case 'T':
        AppendDateTime(out, count >= 2 ? fs.LongTimeFormat : fs.ShortTimeFormat, parts, depth + 1);
        count = std::min<size_t>(count, 2);
        break;
      case '/':
        out += fs.DateSeparator;
        count = 1;
        break;
      case ':':
        out += fs.TimeSeparator;
        count = 1;
        break;
      default:
        // Any other run is copied unchanged, and the continue leaves lastToken as it was.
        out.append(pattern.substr(i, count));
        i += count;
        continue;
    }
    if (u != ':' && u != '/') lastToken = u;
    i += count;
  }
}

// Reads an unsigned number of at most `maxDigits` digits at `pos`.
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int& value) {
  const size_t start = pos;
  value = 0;
  // Stops at maxDigits: reading "123" with two digits gives 12 and leaves pos at the 3. No sign is
  // read.
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && static_cast<int>(pos - start) < maxDigits)
    value = value * 10 + (text[pos++] - '0');
  return pos > start;
}

void SkipBlanks(std::string_view text, size_t& pos) {
  while (pos < text.size() && IsBlank(static_cast<unsigned char>(text[pos]))) ++pos;
}

// Reads a time "h:n[:s[.z]]" with the time separator in force.
bool ReadTime(std::string_view text, size_t& pos, TDateTime& time) {
  const char separator = FormatSettings().TimeSeparator;
  int hour, minute = 0, second = 0, ms = 0;
  if (!ReadNumber(text, pos, 2, hour)) return false;
  if (pos >= text.size() || text[pos] != separator) return false;
  ++pos;
  if (!ReadNumber(text, pos, 2, minute)) return false;
  if (pos < text.size() && text[pos] == separator) {
    ++pos;
    if (!ReadNumber(text, pos, 2, second)) return false;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      if (!ReadNumber(text, pos, 3, ms)) return false;
    }
  }
  // EncodeTime checks the ranges, so "24:00" and "12:60" fail.
  return EncodeTime(hour, minute, second, ms, time);
}

// Reads a date in the order of the short date format (day, month, year by
// default); a missing year is the current one, a two-digit year lies within
// 50 years of 2000.
bool ReadDate(std::string_view text, size_t& pos, TDateTime& date) {
  const TFormatSettings& fs = FormatSettings();
  std::string order;
  // The order follows the first appearance of D, M and Y in either case: "yyyy-mm-dd" gives "YMD".
  for (char c : fs.ShortDateFormat) {
    const char u = Upper(c);
    if ((u == 'D' || u == 'M' || u == 'Y') && order.find(u) == std::string::npos) order += u;
  }
  if (order.size() != 3) order = "DMY";
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int found = 0;
  for (; found < 3; ++found) {
    if (found > 0) {
      if (pos >= text.size() || text[pos] != fs.DateSeparator) break;
      ++pos;
    }
    const size_t start = pos;
    // Only the year may have four digits; "2024" in the day position reads as 20 and leaves 24.
    if (!ReadNumber(text, pos, order[found] == 'Y' ? 4 : 2, parts[found])) return false;
    digits[found] = static_cast<int>(pos - start);
  }
  // Two numbers are enough: with "DMY", "3.4" is 3 April of the current year; with the year first
  // the day stays 0 and EncodeDate rejects it.
  if (found < 2) return false;
  int year = 0, month = 0, day = 0;
  bool yearGiven = false;
  for (int k = 0; k < found; ++k) {
    if (order[k] == 'D') day = parts[k];
    if (order[k] == 'M') month = parts[k];
    if (order[k] == 'Y') {
      year = parts[k];
      yearGiven = true;
      // Only one or two digits get a century: 49 becomes 2049 and 50 becomes 1950, while "0049"
      // stays year 49.
      if (digits[k] <= 2) year += year < 50 ? 2000 : 1900;
    }
  }
  if (!yearGiven) {
    if (found == 3) return false;
    year = CurrentLocalYear();
  }
  return EncodeDate(year, month, day, date);
}

}  // namespace

bool EncodeDate(int year, int month, int day, TDateTime& result) {
  // The month is checked before DaysInMonth runs; years are limited to 1..9999.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  result = static_cast<double>(DaysFromCivil(year, month, day) - kEpochFrom1970);
  return true;
}

bool EncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return false;
  // 12:00:00.000 gives 43200000 / 86400000 = 0.5.
  result = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMsPerDay;
  return true;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  if (!InCalendar(value)) {
    year = month = day = 0;
    return;
  }
  int64_t days, ms;
  SplitDateTime(value, days, ms);
  CivilFromDays(days + kEpochFrom1970, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
  if (!InCalendar(value)) {
    hour = minute = second = millisecond = 0;
    return;
  }
  int64_t days, ms;
  SplitDateTime(value, days, ms);
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  millisecond = static_cast<int>(ms % 1000);
}

bool InCalendar(TDateTime value) { return value > kMinDateTime && value < kMaxDateTime; }

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
  if (!InCalendar(value)) return FloatToText(value);
  std::string out;
  AppendDateTime(out, pattern.empty() ? std::string_view("c") : pattern, PartsOf(value), 0);
  return out;
}

std::string DateTimeToText(TDateTime value) {
  if (!InCalendar(value)) return FloatToText(value);
  const TFormatSettings& fs = FormatSettings();
  const TDateParts parts = PartsOf(value);
  // Each pattern as FormatDateTime renders it.
  auto append = [&parts](std::string& out, std::string_view pattern) {
    AppendDateTime(out, pattern.empty() ? std::string_view("c") : pattern, parts, 0);
  };
  std::string out;
  // A whole part of 0 (1899-12-30) shows only the time, even at midnight.
  if (parts.days == 0) {
    append(out, fs.LongTimeFormat);
    return out;
  }
  append(out, fs.ShortDateFormat);
  if (parts.msOfDay != 0) {
    out += ' ';
    append(out, fs.LongTimeFormat);
  }
  return out;
}

bool TextToDateTime(std::string_view text, TDateTime& value) {
  text = Trim(text);
  size_t pos = 0;
  TDateTime date = 0, time = 0;
  size_t datePos = 0;
  // The date is read at its own position, so a failed try leaves pos at 0; a date must end the
  // text or be followed by a blank.
  if (ReadDate(text, datePos, date) && (datePos == text.size() || IsBlank(static_cast<unsigned char>(text[datePos])))) {
    pos = datePos;
    SkipBlanks(text, pos);
    if (pos < text.size() && !ReadTime(text, pos, time)) return false;
  } else {
    // ReadDate may have set date before the following character failed, as in "1.2.2020x"; the
    // text is then read as a time alone.
    date = 0;
    if (!ReadTime(text, pos, time)) return false;
  }
  if (pos != text.size()) return false;
  // Mirrors SplitDateTime: before 1899-12-30 the time is subtracted, so date -1 with 06:00 (0.25)
  // gives -1.25.
  value = date < 0 ? date - time : date + time;
  return true;
}

}  // namespace sp
