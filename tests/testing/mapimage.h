// Looking into a section image (the map's text followed by zeros) as saved
// by orderhost --save-maps.
#pragma once

#include <algorithm>
#include <string>

namespace sp::testing {

// The line of the map text that holds the first record `ident` (not the
// header), without its CR LF; empty when there is none.
inline std::string RecordLine(const std::string& image, const std::string& ident) {
  const size_t start = image.find("\r\n\"" + ident + "\",");
  if (start == std::string::npos) return "";
  return image.substr(start + 2, image.find("\r\n", start + 2) - start - 2);
}

// Where the map's text ends: at the first NUL.
inline size_t TextEnd(const std::string& image) { return std::min(image.find('\0'), image.size()); }

}  // namespace sp::testing
