// Who and where the program runs: the computer's and the user's names, as the
// system gives them (UTF-8); empty when they cannot be had.
#pragma once

#include <string>

namespace sp {

std::string ComputerNameNative();
std::string UserNameNative();

}  // namespace sp
