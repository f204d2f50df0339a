// xlsdump's output: Windows-1252 texts written to a stdio stream as UTF-8,
// with backslash, tab, CR and LF escaped as \\, \t, \r and \n, gathered in
// one large block so that a dump of a million cells costs a few hundred
// writes instead of millions.
//
// Text cells whose characters several values hold are converted once per
// distinct text: the cell model shares the characters of equal texts, and
// TCellValue::TextIdentity names them while the model lives; a text held by
// one cell alone is converted where it is written. Dates, which repeat down a
// column, are formatted once per value. The caller keeps the model alive and
// unchanged for the life of the output.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sp {
class TCellValue;
}

class TDumpOutput {
 public:
  // Writes to `file`; with nullptr gathers everything until TakeGathered.
  explicit TDumpOutput(std::FILE* file);

  void Raw(std::string_view bytes) {
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  // Up to kShort bytes, copied whole: cheaper than a call for the short
  // pieces of a line.
  static constexpr size_t kShort = 16;
  void Short(const char (&bytes)[kShort], size_t length) {
    std::memcpy(Room(kShort), bytes, kShort);
    used_ += length;
  }
  void Char(char c) {
    *Room(1) = c;
    ++used_;
  }
  // Windows-1252 text, as escaped UTF-8.
  void Escaped(std::string_view ansi);
  // UTF-16 text, as Escaped(Utf16ToAnsi(text)) writes it; false, having
  // written nothing, for a text with a unit that the code page does not
  // hold as the same number (the caller converts it then).
  bool EscapedWide(std::u16string_view text);
  // sp::CellText of the value, as escaped UTF-8.
  void CellText(const sp::TCellValue& value);
  // Writes what is gathered; false when the stream reports a failure.
  bool Flush();
  // Writes what is gathered, then `bytes` as they are.
  void WriteThrough(std::string_view bytes);
  // Moves what is gathered into `into` (an output without a file).
  void TakeGathered(std::string& into);

 private:
  struct Utf8Char {
    std::array<char, 4> bytes;
    uint8_t length;
  };
  char* Room(size_t bytes) { return block_.size() - used_ >= bytes ? block_.data() + used_ : Grow(bytes); }
  char* Grow(size_t bytes);
  // Escaped `ansi` kept under `key` while the kept texts stay below their bound.
  template <typename Key>
  void Keep(std::unordered_map<Key, std::string>& kept, Key key, const std::string& ansi);

  std::FILE* file_;  // nullptr: the block grows instead of being written
  std::vector<char> block_;
  size_t used_ = 0;
  bool failed_ = false;
  std::array<Utf8Char, 256> utf8_;  // escaped UTF-8 of each Windows-1252 byte
  std::unordered_map<const void*, std::string> texts_;  // escaped UTF-8 by TCellValue::TextIdentity
  std::unordered_map<uint64_t, std::string> dates_;     // escaped UTF-8 by the date-time's bits
  size_t keptBytes_ = 0;
};
