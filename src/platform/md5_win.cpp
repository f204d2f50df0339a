#include "platform/md5.h"

#include <windows.h>
#include <bcrypt.h>
#include <winternl.h>

#include <algorithm>

#include "platform/errors.h"

namespace sp {

namespace {

// One algorithm provider for the process: opening it is the costly part.
BCRYPT_ALG_HANDLE Md5Provider() {
  static const BCRYPT_ALG_HANDLE provider = [] {
    BCRYPT_ALG_HANDLE handle = nullptr;
    const NTSTATUS status = ::BCryptOpenAlgorithmProvider(&handle, BCRYPT_MD5_ALGORITHM, nullptr, 0);
    if (status < 0) RaiseOSError(static_cast<int>(::RtlNtStatusToDosError(status)));
    return handle;
  }();
  return provider;
}

}  // namespace

TMd5Digest Md5Digest(std::string_view bytes) {
  TMd5Digest digest;
  // BCryptHash takes a 32-bit length; feed larger blocks in parts.
  BCRYPT_HASH_HANDLE hash = nullptr;
  NTSTATUS status = ::BCryptCreateHash(Md5Provider(), &hash, nullptr, 0, nullptr, 0, 0);
  while (status >= 0 && !bytes.empty()) {
    const ULONG part = static_cast<ULONG>(std::min<size_t>(bytes.size(), 1u << 30));
    status = ::BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), part, 0);
    bytes.remove_prefix(part);
  }
  if (status >= 0) status = ::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  if (hash) ::BCryptDestroyHash(hash);
  if (status < 0) RaiseOSError(static_cast<int>(::RtlNtStatusToDosError(status)));
  return digest;
}

}  // namespace sp
