/*
 * POSIX identity queries: the host name, the user name from the password entry of the real user
 * ID, and a Wine check that is always false.
 */
#include "platform/identity.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace sp {

std::string ComputerNameNative() {
  char buffer[256] = {};
  // Passing one byte less than the buffer keeps its zeroed last byte as terminator even when the
  // name is cut.
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return {};
  return buffer;
}

std::string UserNameNative() {
  std::vector<char> scratch(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  return {};
}

bool RunningUnderWine() { return false; }

}  // namespace sp
