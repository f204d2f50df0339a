#include "installer/profileini.h"

#include "platform/profile.h"
#include "support/text1252.h"

namespace sp {

std::string TProfileIni::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  return Utf8ToAnsi(ReadSystemProfileString(AnsiToUtf8(fileName_), AnsiToUtf8(section), AnsiToUtf8(key),
                                            AnsiToUtf8(fallback), kMaxReadLength));
}

void TProfileIni::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Empty names would delete a whole section or key there; here they are refused.
  if (section.empty() || key.empty() ||
      WriteSystemProfileString(AnsiToUtf8(fileName_), AnsiToUtf8(section), AnsiToUtf8(key), AnsiToUtf8(value)) != 0)
    throw RefusedWrite();
}

}  // namespace sp
