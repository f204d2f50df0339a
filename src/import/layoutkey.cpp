/*
 * Hashes joined sheet names with MD5 and writes each digest byte as two upper-case hex digits; the
 * vector form joins the names first.
 */
#include "import/layoutkey.h"

#include "platform/md5.h"

namespace sp {

std::string LayoutKey(std::string_view joinedSheetNames) {
  const TMd5Digest digest = Md5Digest(joinedSheetNames);
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string key;
  key.reserve(2 * digest.size());
  for (const uint8_t byte : digest) {
    // High nibble first: byte 0x3C gives "3C".
    key.push_back(kHexDigits[byte >> 4]);
    key.push_back(kHexDigits[byte & 0x0F]);
  }
  return key;
}

std::string LayoutKey(const std::vector<std::string>& sheetNames) {
  std::string joined;
  for (const auto& name : sheetNames) joined += name;
  return LayoutKey(joined);
}

}  // namespace sp
