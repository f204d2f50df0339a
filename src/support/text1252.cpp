/*
 * Converts between Windows-1252 bytes, UTF-8 and UTF-16, and holds the case tables for
 * case-insensitive comparing and searching. AnsiToCodePoint and CodePointToAnsi map single bytes
 * through kHigh for the 0x80..0x9F range. Every UTF-8 reader goes through DecodeUtf8, which
 * returns kMalformed for a bad sequence; the callers then emit "?". IsValidUtf8 and Utf16ToAnsi
 * test eight bytes at a time on little-endian machines before falling back to the per-unit path.
 * UpperTable and LowerTable are built once at static initialisation and feed SameText, CompareText
 * and FindText.
 */
#include "support/text1252.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace sp {

namespace {

// Code points of 0x80..0x9F; the undefined bytes keep their C1 control.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Starts from the identity, then maps each lower-case byte to its upper-case partner; only the
// ranges and single bytes listed below change.
constexpr std::array<unsigned char, 256> MakeUpper() {
  std::array<unsigned char, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
  for (int b = 'a'; b <= 'z'; ++b) t[b] = static_cast<unsigned char>(b - 0x20);
  for (int b = 0xE0; b <= 0xFE; ++b)
    if (b != 0xF7) t[b] = static_cast<unsigned char>(b - 0x20);
  t[0x9A] = 0x8A;
  t[0x9C] = 0x8C;
  t[0x9E] = 0x8E;
  t[0xFF] = 0x9F;
  return t;
}

// Inverts the upper table: every byte that upper-casing changes becomes the lower-case image of
// its result, and all other bytes stay themselves.
constexpr std::array<unsigned char, 256> MakeLower(const std::array<unsigned char, 256>& upper) {
  std::array<unsigned char, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
  for (int b = 0; b < 256; ++b)
    if (upper[b] != b) t[upper[b]] = static_cast<unsigned char>(b);
  return t;
}

// Writes at most three bytes, enough for every code point AnsiToCodePoint yields, since kHigh
// holds only 16-bit values.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char ToAnsiOrQuestion(char32_t cp) {
  const int b = CodePointToAnsi(cp);
  return b < 0 ? '?' : static_cast<char>(b);
}

}  // namespace

const std::array<unsigned char, 256> UpperTable = MakeUpper();
const std::array<unsigned char, 256> LowerTable = MakeLower(MakeUpper());

char32_t AnsiToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

// Bytes below 0x80 and 0xA0..0xFF share their number with the code point. Only 0x80..0x9F needs
// the linear search through kHigh.
int CodePointToAnsi(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  // The extra quarter is a guess at the growth from multi-byte sequences; the string still grows
  // on its own when the guess is short.
  out.reserve(ansi.size() + ansi.size() / 4);
  for (unsigned char c : ansi) AppendUtf8(out, AnsiToCodePoint(c));
  return out;
}

namespace {

// The code point of the UTF-8 sequence at `p`, or kMalformed; `consumed` is
// the lead byte and the continuation bytes that follow it (at least 1).
constexpr char32_t kMalformed = 0xFFFFFFFF;

char32_t DecodeUtf8(const unsigned char* p, const unsigned char* end, int& consumed) {
  const unsigned char lead = *p;
  consumed = 1;
  if (lead < 0x80) return lead;
  // Leads 0x80..0xC1 and 0xF5..0xFF give length 0, so the sequence is malformed and consumed stays
  // 1. Excluding 0xC0 and 0xC1 rules out overlong two-byte forms.
  const int length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  char32_t cp = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  // The loop stops at the first byte that is not a continuation. That byte is not consumed, so the
  // caller reads it again as a new lead.
  while (consumed < length && p + consumed < end && (p[consumed] & 0xC0) == 0x80)
    cp = (cp << 6) | (p[consumed++] & 0x3F);
  // Truncated sequences, overlong forms and surrogates are malformed.
  const bool valid = length > 0 && consumed == length &&
                     !(length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) &&
                     !(length == 4 && (cp < 0x10000 || cp > 0x10FFFF));
  return valid ? cp : kMalformed;
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    if (*p < 0x80) {
      out += static_cast<char>(*p++);
      continue;
    }
    int consumed;
    const char32_t cp = DecodeUtf8(p, end, consumed);
    // A valid code point the code page cannot hold also becomes "?".
    out += cp == kMalformed ? '?' : ToAnsiOrQuestion(cp);
    p += consumed;
  }
  return out;
}

size_t Utf8ToUtf16(std::string_view utf8, char16_t* out) {
  char16_t* o = out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  // Each sequence of n bytes gives at most n units: four bytes give two, and a malformed run of at
  // least one byte gives one. This is why utf8.size() units of room always suffice.
  while (p < end) {
    if (*p < 0x80) {
      *o++ = static_cast<char16_t>(*p++);
      continue;
    }
    int consumed;
    const char32_t cp = DecodeUtf8(p, end, consumed);
    if (cp == kMalformed) {
      *o++ = u'?';
    } else if (cp >= 0x10000) {  // four bytes give two units
      *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(cp);
    }
    p += consumed;
  }
  return static_cast<size_t>(o - out);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out(utf8.size(), u'\0');
  out.resize(Utf8ToUtf16(utf8, out.data()));
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    // Eight bytes at a time up to the next non-ASCII one: most of a Western text.
    if constexpr (std::endian::native == std::endian::little) {
      // On little-endian machines the first byte in memory is the lowest bits, so
      // countr_zero(high) / 8 is the index of the first byte with its high bit set. For example, a
      // high bit in byte 3 gives 31 / 8 = 3.
      if (end - p >= 8) {
        uint64_t eight;
        std::memcpy(&eight, p, 8);
        if (const uint64_t high = eight & 0x8080808080808080u; high != 0) {
          p += std::countr_zero(high) / 8;
        } else {
          p += 8;
          continue;
        }
      }
    }
    if (*p < 0x80) {
      ++p;
      continue;
    }
    // A lead of 0xC2..0xDF followed by one continuation byte is always well-formed, so this common
    // case skips the full decode.
    if (*p >= 0xC2 && *p < 0xE0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {  // umlauts and the like
      p += 2;
      continue;
    }
    int consumed;
    if (DecodeUtf8(p, end, consumed) == kMalformed) return false;
    p += consumed;
  }
  return true;
}

void AnsiToUtf16(std::string_view ansi, char16_t* out) {
  for (const unsigned char c : ansi) *out++ = static_cast<char16_t>(AnsiToCodePoint(c));
}

std::u16string AnsiToUtf16(std::string_view ansi) {
  std::u16string out(ansi.size(), u'\0');
  AnsiToUtf16(ansi, out.data());
  return out;
}

// Converts four units at `in` when each keeps its number in Windows-1252
// (below 0x100 and outside 0x80..0x9F), as nearly every unit of Western
// text does: one test for the four instead of one for each.
bool FourKeepTheirNumber(const char16_t* in, char* out) {
  if constexpr (std::endian::native != std::endian::little) return false;
  uint64_t units;
  std::memcpy(&units, in, sizeof units);
  // Any unit at 0x100 or above has a nonzero high byte and fails here.
  if (units & 0xFF00FF00FF00FF00u) return false;
  // A lane of `c1` is zero exactly for a unit in 0x80..0x9F.
  const uint64_t c1 = (units & 0x00E000E000E000E0u) ^ 0x0080008000800080u;
  // This is the zero-lane test for 16-bit lanes: the result is nonzero exactly when some lane of
  // c1 is zero.
  if ((c1 - 0x0001000100010001u) & ~c1 & 0x8000800080008000u) return false;
  // With units b0 | b1<<16 | b2<<32 | b3<<48, this step gives b0 | b1<<8 | b2<<32 | b3<<40. The
  // next step gives b0 | b1<<8 | b2<<16 | b3<<24, which the little-endian copy stores as b0 b1 b2
  // b3.
  uint64_t bytes = (units | (units >> 8)) & 0x0000FFFF0000FFFFu;
  bytes = (bytes | (bytes >> 16)) & 0xFFFFFFFFu;
  const auto four = static_cast<uint32_t>(bytes);
  std::memcpy(out, &four, sizeof four);
  return true;
}

std::string Utf16ToAnsi(std::u16string_view utf16) {
  // Each unit gives at most one byte. The final resize shrinks the output after surrogate pairs
  // have collapsed to one "?".
  std::string out(utf16.size(), '\0');
  char* o = out.data();
  for (size_t i = 0; i < utf16.size(); ++i) {
    if (i + 4 <= utf16.size() && FourKeepTheirNumber(utf16.data() + i, o)) {
      o += 4;
      i += 3;
      continue;
    }
    const char16_t u = utf16[i];
    // A surrogate pair is one character outside the code page: one "?".
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) ++i;
    *o++ = (u >= 0xD800 && u <= 0xDFFF) ? '?' : ToAnsiOrQuestion(u);
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

std::string AnsiUpperCase(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(UpperTable[static_cast<unsigned char>(c)]);
  return out;
}

std::string AnsiLowerCase(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(LowerTable[static_cast<unsigned char>(c)]);
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperTable[static_cast<unsigned char>(a[i])] != UpperTable[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // This returns the difference of the upper-cased bytes, not just its sign.
    const int d = UpperTable[static_cast<unsigned char>(a[i])] - UpperTable[static_cast<unsigned char>(b[i])];
    if (d != 0) return d;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

size_t FindText(std::string_view haystack, std::string_view needle, size_t from) {
  // A `from` past the last possible start also yields npos, because the loop condition fails at
  // once.
  if (needle.empty() || needle.size() > haystack.size()) return std::string_view::npos;
  for (size_t i = from; i + needle.size() <= haystack.size(); ++i)
    if (SameText(haystack.substr(i, needle.size()), needle)) return i;
  return std::string_view::npos;
}

std::string_view TrimLeft(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
  return text.substr(i);
}

std::string_view TrimRight(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && IsBlank(static_cast<unsigned char>(text[n - 1]))) --n;
  return text.substr(0, n);
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

}  // namespace sp
