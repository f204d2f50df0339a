/*
 * Reads and writes one key of an INI-style profile file through the Windows wide-character profile
 * API, converting each UTF-8 argument to UTF-16 and the result back.
 */
#include "platform/profile.h"

#include <vector>

#include "platform/native_win.h"

namespace sp {

std::string ReadSystemProfileString(const std::string& file, std::string_view section, std::string_view key,
                                    std::string_view fallback, size_t maxLength) {
  // One extra slot leaves room for the terminating NUL the API writes, so up to maxLength
  // characters can come back.
  std::vector<wchar_t> buffer(maxLength + 1);
  const DWORD length =
      ::GetPrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
                                 WideFromUtf8(fallback).c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                 WideFromUtf8(file).c_str());
  // The returned length excludes the NUL, so only the copied characters are converted; a longer
  // value comes back cut short.
  return Utf8FromWide(std::wstring_view(buffer.data(), length));
}

int WriteSystemProfileString(const std::string& file, std::string_view section, std::string_view key,
                             std::string_view value) {
  if (::WritePrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
                                   WideFromUtf8(value).c_str(), WideFromUtf8(file).c_str()))
    return 0;
  return LastErrno();
}

}  // namespace sp
