/*
 * Computes an MD5 digest with nettle in one pass; the static_assert ties nettle's digest size to
 * the 16-byte array.
 */
#include "platform/md5.h"

#include <nettle/md5.h>

namespace sp {

TMd5Digest Md5Digest(std::string_view bytes) {
  static_assert(MD5_DIGEST_SIZE == std::tuple_size_v<TMd5Digest>);
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  TMd5Digest digest;
  md5_digest(&context, MD5_DIGEST_SIZE, digest.data());
  return digest;
}

}  // namespace sp
