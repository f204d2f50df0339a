// The desktop's own way to open a document or URL with the program the user
// associated with it: on POSIX the opener "xdg-open" (found on $PATH), on
// Windows the shell (ShellExecute, FindExecutable). Paths are native (UTF-8).
// Any thread.
#pragma once

#include <string>

namespace sp {

// The desktop opener's name on POSIX; Windows has the shell instead.
inline constexpr const char* kDesktopOpener = "xdg-open";

// The program the desktop would open `document` with: on POSIX the opener's
// path when it is installed, on Windows the program associated with the
// document's type. Empty when there is none.
std::string DesktopProgramFor(const std::string& document);

// Starts opening `document` with `verb` ("open", ...; the POSIX opener knows
// no other verb, so every verb opens) and returns without waiting for the
// program. False when nothing could be started.
bool OpenWithDesktop(const std::string& verb, const std::string& document);

}  // namespace sp
