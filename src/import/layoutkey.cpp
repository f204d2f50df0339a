#include "import/layoutkey.h"

#include <nettle/md5.h>

namespace sp {

std::string LayoutKey(std::string_view joinedSheetNames) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, joinedSheetNames.size(), reinterpret_cast<const uint8_t*>(joinedSheetNames.data()));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, MD5_DIGEST_SIZE, digest);

  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string key;
  key.reserve(2 * MD5_DIGEST_SIZE);
  for (const uint8_t byte : digest) {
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
