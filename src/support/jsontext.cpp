/*
 * Builds a quoted JSON string literal from Windows-1252 text by converting it to UTF-8 and
 * escaping each byte that JSON forbids raw.
 */
#include "support/jsontext.h"

#include "support/text1252.h"

namespace sp {

std::string JsonString(std::string_view ansi) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : AnsiToUtf8(ansi)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\r' || c == '\n' || c == '\t') {
      out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += std::string("\\u00") + kHex[byte >> 4] + kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace sp
