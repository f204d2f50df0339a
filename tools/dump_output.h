// xlsdump's output: Windows-1252 texts written to a stdio stream as UTF-8,
// with backslash, tab, CR and LF escaped as \\, \t, \r and \n, gathered in
// one large block so that a dump of a million cells costs a few hundred
// writes instead of millions.
//
// Cell texts of text cells are converted once per distinct text: the cell
// model shares the characters of equal texts, so their address names the
// text while the model lives. The caller keeps the model alive and unchanged
// for the life of the output.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sp {
class TCellValue;
}

class TDumpOutput {
 public:
  explicit TDumpOutput(std::FILE* file);

  void Raw(std::string_view bytes);
  // Windows-1252 text, as escaped UTF-8.
  void Escaped(std::string_view ansi);
  // sp::CellText of the value, as escaped UTF-8.
  void CellText(const sp::TCellValue& value);
  // Writes what is gathered; false when the stream reports a failure.
  bool Flush();

 private:
  struct Utf8Char {
    std::array<char, 4> bytes;
    uint8_t length;
  };
  char* Room(size_t bytes);

  std::FILE* file_;
  std::vector<char> block_;
  size_t used_ = 0;
  bool failed_ = false;
  std::array<Utf8Char, 256> utf8_;  // escaped UTF-8 of each Windows-1252 byte
  std::unordered_map<const char16_t*, std::string> converted_;  // text cells' escaped UTF-8
  size_t convertedBytes_ = 0;
};
