// Splitting a CSV text into fields, piece by piece, so that a file is read in
// blocks and never held whole. Char is char for a text of bytes (UTF-8 or
// Windows-1252: every unit the splitter looks at is ASCII, which neither
// encoding uses inside a longer character) and char16_t for UTF-16.
//
// A field that starts with a double quote runs to the closing quote, a
// doubled quote inside standing for one and line breaks belonging to the
// field; what follows the closing quote up to the separator is kept as
// written; an unclosed quote runs to the end of the text. Lines end at CR LF,
// LF or CR; a last line break adds no row, a separator at the very end adds
// an empty field.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sp {

// The position of the first unit at or after `at` that is `a`, `b` or `c`;
// text.size() when none is. Bytes are looked at eight at a time.
template <typename Char>
size_t FindAnyOf3(std::basic_string_view<Char> text, size_t at, Char a, Char b, Char c) {
  if constexpr (sizeof(Char) == 1 && std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    // Marks the zero bytes of x; the lowest mark is always a true one.
    const auto zeros = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const uint64_t ma = kOnes * static_cast<uint8_t>(a), mb = kOnes * static_cast<uint8_t>(b),
                   mc = kOnes * static_cast<uint8_t>(c);
    for (; at + 8 <= text.size(); at += 8) {
      uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      if (const uint64_t hits = zeros(word ^ ma) | zeros(word ^ mb) | zeros(word ^ mc))
        return at + static_cast<size_t>(std::countr_zero(hits)) / 8;
    }
  }
  while (at < text.size() && text[at] != a && text[at] != b && text[at] != c) ++at;
  return at;
}

// Where the splitter stands between two pieces: the row and column of the
// next field, and whether a separator has opened it.
struct TCsvCursor {
  int32_t row = 0;
  int32_t column = 0;
  bool afterSeparator = false;
};

// Hands each field that ends inside `text` to deliver(field, cursor) and
// returns how many units it used. The unused rest is the start of a field
// that may go on: the caller puts it at the front of the next piece. With
// `last` the piece is the rest of the text and all of it is used. `scratch`
// holds a field whose quotes had to be taken out; the field passed to
// `deliver` is valid only during the call.
template <typename Char, typename Deliver>
size_t TakeCsvFields(std::basic_string_view<Char> text, bool last, Char separator, TCsvCursor& cursor,
                     std::basic_string<Char>& scratch, Deliver&& deliver) {
  const size_t end = text.size();
  const auto fieldEnd = [&](size_t from) { return FindAnyOf3<Char>(text, from, separator, Char('\r'), Char('\n')); };
  size_t at = 0;
  while (at < end) {
    const size_t start = at;
    std::basic_string_view<Char> field;
    if (text[at] == Char('"')) {
      scratch.clear();
      size_t run = ++at;
      bool closed = false;
      for (; (at = std::min(text.find(Char('"'), at), end)) < end; ++at) {
        scratch.append(text.substr(run, at - run));
        if (at + 1 < end && text[at + 1] == Char('"')) {
          scratch += Char('"');
          run = ++at + 1;
          continue;
        }
        ++at;
        closed = true;
        break;
      }
      if (!closed) scratch.append(text.substr(run));
      const size_t tail = at;
      at = fieldEnd(at);
      scratch.append(text.substr(tail, at - tail));
      field = scratch;
    } else {
      at = fieldEnd(at);
      field = text.substr(start, at - start);
    }
    if (!last && (at == end || (text[at] == Char('\r') && at + 1 == end))) return start;  // may go on, or be CR LF
    deliver(field, cursor);
    cursor.afterSeparator = false;
    if (at == end) break;
    if (text[at] == separator) {
      ++cursor.column;
      ++at;
      cursor.afterSeparator = true;
      continue;
    }
    at += text[at] == Char('\r') && at + 1 < end && text[at + 1] == Char('\n') ? 2 : 1;
    ++cursor.row;
    cursor.column = 0;
  }
  if (last && cursor.afterSeparator) {
    deliver(std::basic_string_view<Char>(), cursor);
    cursor.afterSeparator = false;
  }
  return at;
}

// The separator of a CSV text: the one of ";", "," and tab that occurs most
// often, outside quotes, in the first line that holds any of them (";" wins
// ties, then ","). Lines before it, a title above an export's header, are
// passed over, up to kLinesLookedAt line ends. Fed the text piece by piece;
// what follows that line is not looked at.
template <typename Char>
class TCsvSeparatorCount {
 public:
  static constexpr int kLinesLookedAt = 32;

  void Feed(std::basic_string_view<Char> text) {
    for (const Char c : text) {
      if (lineEnded_) return;
      if (c == Char('"')) quoted_ = !quoted_;
      if (quoted_) continue;
      if (c == Char('\r') || c == Char('\n')) {
        lineEnded_ = ++lineEnds_ >= kLinesLookedAt || counts_ != decltype(counts_){};
        continue;
      }
      for (size_t i = 0; i < kCandidates.size(); ++i) counts_[i] += c == kCandidates[i];
    }
  }
  // Whether the line that decides has ended: nothing more changes the separator.
  bool LineEnded() const { return lineEnded_; }
  Char Separator() const {
    size_t best = 0;
    for (size_t i = 1; i < kCandidates.size(); ++i)
      if (counts_[i] > counts_[best]) best = i;
    return kCandidates[best];
  }

 private:
  static constexpr std::array<Char, 3> kCandidates = {Char(';'), Char(','), Char('\t')};
  std::array<size_t, 3> counts_ = {};
  int lineEnds_ = 0;
  bool quoted_ = false;
  bool lineEnded_ = false;
};

}  // namespace sp
