// The order file of orderhost: a small UTF-8 text that describes one order
// (head values, optional order lines, an optional note and any extra map
// records). docs/formats/order-file.md describes it; this is its reader.
//
// ParseOrderFile checks the syntax only: which head keys and order-line
// fields exist is the map builder's business (ordermapbuild.h). Every text
// comes out as Windows-1252; a text that is not valid UTF-8 or holds a
// character the code page lacks is refused, so nothing changes unseen.
//
// The input is outside data: reading is bounded by the text, allocations by
// its size, and every error is an EOrderFileError naming the line ("order
// file line 7: ..."). Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace sp {

class EOrderFileError : public Exception {
  using Exception::Exception;
};

// Larger files are refused before they are read.
inline constexpr size_t kMaxOrderFileSize = size_t{16} << 20;

// One record of the map: a key and its text (ValueB) or binary (ValueA) value.
struct TOrderRecord {
  std::string Ident;
  std::string Value;
  bool Binary = false;  // true: ValueA, false: ValueB
  int Line = 0;
};

struct TOrderFile {
  std::vector<TOrderRecord> Head;  // [Order], in file order
  // [Lines]: the field names of the header row and one row of cells per
  // order line (never more cells than fields).
  bool HasLines = false;
  int LinesHeaderLine = 0;
  std::vector<std::string> LineFields;
  std::vector<std::vector<std::string>> Lines;
  // [Note]: its lines joined with CR LF, empty lines at both ends dropped.
  std::optional<std::string> Note;
  std::vector<TOrderRecord> Extra;  // [Keys], in file order
};

TOrderFile ParseOrderFile(std::string_view utf8);

// Reads and parses a file (a native path); EOrderFileError when it cannot be
// read or is larger than kMaxOrderFileSize.
TOrderFile ReadOrderFile(const std::string& path);

}  // namespace sp
