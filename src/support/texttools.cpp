/*
 * Implements the general text helpers: splitting at a separator, case-insensitive replacement,
 * shortening, stream copying, random GUID texts and their ELF hash. ReplaceTextAll relies on
 * FindText from the Windows-1252 unit. NewUniqueNumber chains NewGuidText into ElfHash.
 */
#include "support/texttools.h"

#include <algorithm>
#include <random>

#include "support/text1252.h"

namespace sp {

std::vector<std::string> SplitText(std::string_view separator, std::string_view text, int maxCount, int fixedCount) {
  std::vector<std::string> parts;
  if (!text.empty() && maxCount >= 0) {
    if (separator.empty()) {
      parts.emplace_back(text);
    } else {
      size_t start = 0;
      while (start < text.size()) {
        const size_t hit = text.find(separator, start);
        // Once one part is left under maxCount, the rest is taken whole. For example,
        // SplitText(",", "a,b,c", 2) gives "a" and "b,c".
        const bool last = maxCount > 0 && static_cast<int>(parts.size()) + 1 == maxCount;
        if (hit == std::string_view::npos || last) {
          parts.emplace_back(text.substr(start));
          break;
        }
        parts.emplace_back(text.substr(start, hit - start));
        // When a separator ends the text, start reaches its size and the loop ends, so no empty
        // part is added.
        start = hit + separator.size();
      }
    }
  }
  // This also runs for empty text, giving fixedCount empty parts.
  if (fixedCount > 0) parts.resize(static_cast<size_t>(fixedCount));
  return parts;
}

std::string ReplaceTextAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string result;
  size_t start = 0;
  // The search resumes after each match in `text`, so replacement text is never searched again.
  for (size_t hit; (hit = FindText(text, from, start)) != std::string_view::npos; start = hit + from.size()) {
    result.append(text.substr(start, hit - start));
    result.append(to);
  }
  result.append(text.substr(start));
  return result;
}

std::string ShortenLeft(std::string_view text, int n) {
  if (n < 0 || text.size() <= static_cast<size_t>(n)) return std::string(text);
  // For example, "abcdef" with n = 3 gives "..cdef", which is n + 1 characters after the dots.
  return ".." + std::string(text.substr(text.size() - std::min(text.size(), static_cast<size_t>(n) + 1)));
}

void CopyStreamData(TStream& source, TStream& target, bool fromCurrent) {
  const int64_t amount = fromCurrent ? source.Size() - source.Position() : source.Size();
  // With nothing to copy, the function returns before any position is changed.
  if (amount <= 0) return;
  if (!fromCurrent) source.SetPosition(0);
  target.SetPosition(0);
  target.CopyFrom(source, amount);
  target.SetPosition(0);
  if (!fromCurrent) source.SetPosition(0);
}

bool IsOneText(std::string_view text) { return text == "1"; }

std::string NewGuidText() {
  // Each thread has its own generator, seeded once from random_device, so no locking is needed.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  unsigned char bytes[16];
  for (int i = 0; i < 16; i += 8) {
    const uint64_t r = generator();
    // The two 64-bit draws are spread over the 16 bytes lowest byte first.
    for (int k = 0; k < 8; ++k) bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4 (random)
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

int32_t ElfHash(std::string_view text) {
  uint32_t h = 0;
  for (const char c : text) {
    h = (h << 4) + static_cast<unsigned char>(c);
    const uint32_t g = h & 0xF0000000u;
    if (g != 0) h ^= g >> 24;
    // Clearing the top nibble after each byte keeps h below 2^28, so the int32_t result is never
    // negative.
    h &= ~g;
  }
  return static_cast<int32_t>(h);
}

int32_t NewUniqueNumber() { return ElfHash(NewGuidText()); }

std::string Guillemets(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\xAB';
  quoted += text;
  quoted += '\xBB';
  return quoted;
}

}  // namespace sp
