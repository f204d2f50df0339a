/*
 * Parts of TProfileIni shared by both builds: the integer read built on ReadString, and the
 * refused-write exception.
 */
#include "installer/profileini.h"

#include "support/inifile.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {

int32_t TProfileIni::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const {
  int32_t value = fallback;
  // The empty default makes a missing key fail conversion, so fallback is returned.
  return IniTextToInteger(ReadString(section, key, ""), value) ? value : fallback;
}

EIniFileException TProfileIni::RefusedWrite() const {
  return EIniFileException(ReplaceTextAll(Ansi("nach %s kann nicht geschrieben werden"), "%s", fileName_));
}

}  // namespace sp
