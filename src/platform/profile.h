// The system's private profile functions (GetPrivateProfileString,
// WritePrivateProfileString), on the Windows build only: the POSIX build has
// no such functions, and installer/profileini.cpp follows their rules there.
// Path and texts are UTF-8; the file's bytes are the system's to choose (its
// ANSI code page, as the functions write it). Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sp {

// The value of `key` in `section` of `file` as the system reads it, at most
// `maxLength` characters, or `fallback` (the system trims its trailing blanks)
// when the file, the section or the key is missing.
std::string ReadSystemProfileString(const std::string& file, std::string_view section, std::string_view key,
                                    std::string_view fallback, size_t maxLength);
// Writes `key`=`value` into `section` of `file` as the system does. 0, or
// the errno closest to the system's error.
int WriteSystemProfileString(const std::string& file, std::string_view section, std::string_view key,
                             std::string_view value);

}  // namespace sp
