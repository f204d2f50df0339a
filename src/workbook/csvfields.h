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
#include <vector>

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
  size_t start = 0;  // of the field being delivered, in units from the piece's start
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
    cursor.start = start;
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
    cursor.start = at;
    deliver(std::basic_string_view<Char>(), cursor);
    cursor.afterSeparator = false;
  }
  return at;
}

// The separator of a CSV text: of ";", "," and tab, outside quotes, the one
// that stands the same number of times in most of the first lines that hold
// any of them, so that a title or an address line above an export's header
// does not decide; of two alike, the one standing more often in such a line,
// then ";" before "," before tab. Fed the text piece by piece; a line not
// ended counts as one; after kLinesLookedAt such lines or kUnitsLookedAt
// units nothing more is looked at.
template <typename Char>
class TCsvSeparatorCount {
 public:
  static constexpr size_t kLinesLookedAt = 32;
  static constexpr size_t kUnitsLookedAt = 64 * 1024;

  void Feed(std::basic_string_view<Char> text) {
    for (const Char c : text) {
      if (decided_) return;
      if (c == Char('"')) quoted_ = !quoted_;
      if (!quoted_ && (c == Char('\r') || c == Char('\n'))) {
        EndLine();
      } else if (!quoted_) {
        for (size_t i = 0; i < kCandidates.size(); ++i) line_[i] += c == kCandidates[i];
      }
      if (++units_ >= kUnitsLookedAt) decided_ = true;
    }
  }
  // Whether enough was looked at: nothing more changes the separator.
  bool LineEnded() const { return decided_; }
  Char Separator() const {
    std::vector<TCounts> lines = lines_;
    if (line_ != TCounts{}) lines.push_back(line_);
    size_t best = 0;
    std::pair<size_t, size_t> bestScore = Score(lines, 0);
    for (size_t i = 1; i < kCandidates.size(); ++i) {
      const std::pair<size_t, size_t> score = Score(lines, i);
      if (score > bestScore) {
        best = i;
        bestScore = score;
      }
    }
    return kCandidates[best];
  }

 private:
  using TCounts = std::array<size_t, 3>;
  static constexpr std::array<Char, 3> kCandidates = {Char(';'), Char(','), Char('\t')};

  void EndLine() {
    if (line_ == TCounts{}) return;
    lines_.push_back(line_);
    line_ = {};
    if (lines_.size() >= kLinesLookedAt) decided_ = true;
  }
  // How many lines hold candidate `i` the same number of times, most often,
  // and that number.
  static std::pair<size_t, size_t> Score(const std::vector<TCounts>& lines, size_t i) {
    std::pair<size_t, size_t> best{0, 0};
    for (const TCounts& line : lines) {
      if (line[i] == 0) continue;
      const auto same = static_cast<size_t>(
          std::count_if(lines.begin(), lines.end(), [&](const TCounts& other) { return other[i] == line[i]; }));
      best = std::max(best, std::make_pair(same, line[i]));
    }
    return best;
  }

  std::vector<TCounts> lines_;
  TCounts line_ = {};
  size_t units_ = 0;
  bool quoted_ = false;
  bool decided_ = false;
};

}  // namespace sp
