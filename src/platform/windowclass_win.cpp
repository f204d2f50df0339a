#include "platform/windowclass.h"

#include <string>

#include "platform/native_win.h"

namespace sp {

// Here the window system itself keeps the classes of its windows: a program
// that owns a window of the class is found, nothing is published beside it.
bool PublishWindowClass(std::string_view, int32_t) { return false; }

bool WithdrawWindowClass(std::string_view) { return true; }

int32_t FindWindowByClass(std::string_view className) {
  if (className.empty() || className.find('\0') != std::string_view::npos) return 0;
  const HWND window = ::FindWindowW(WideFromUtf8(className).c_str(), nullptr);
  // Window handles have 32 significant bits, also on 64-bit Windows.
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(window));
}

}  // namespace sp
