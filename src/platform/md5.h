// The MD5 digest (RFC 1321) of a block of bytes, from the system's crypto
// library (nettle here, the Windows crypto API there). Pure; any thread.
// Raises EOSError only when the system refuses to compute it (Windows).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sp {

using TMd5Digest = std::array<uint8_t, 16>;

TMd5Digest Md5Digest(std::string_view bytes);

}  // namespace sp
