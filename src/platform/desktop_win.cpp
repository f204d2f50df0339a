#include "platform/desktop.h"

// <shellapi.h> needs <windows.h> first, which native_win.h brings.
#include "platform/native_win.h"

#include <shellapi.h>

namespace sp {

std::string DesktopProgramFor(const std::string& document) {
  wchar_t program[MAX_PATH] = {};
  // Above 32 is success; the document must exist for the shell to say.
  const auto result = reinterpret_cast<INT_PTR>(::FindExecutableW(WideFromUtf8(document).c_str(), nullptr, program));
  return result > 32 ? Utf8FromWide(program) : std::string();
}

bool OpenWithDesktop(const std::string& verb, const std::string& document) {
  const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(
      nullptr, WideFromUtf8(verb).c_str(), WideFromUtf8(document).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace sp
