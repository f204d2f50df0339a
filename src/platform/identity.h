// Who and where the program runs: the computer's and the user's names, as the
// system gives them (UTF-8); empty when they cannot be had.
#pragma once

#include <string>

namespace sp {

std::string ComputerNameNative();
std::string UserNameNative();
// True when the Windows build runs under Wine, whose system functions
// differ from Windows' in places the tests must know (the profile functions
// rewrite whole files); always false on POSIX.
bool RunningUnderWine();

}  // namespace sp
