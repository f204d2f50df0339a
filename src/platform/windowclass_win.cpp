#include "platform/windowclass.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/native_win.h"

namespace sp {

namespace {

// This process's published windows by class name.
std::mutex windowsMutex;
std::map<std::wstring, HWND>& Windows() {
  static std::map<std::wstring, HWND> windows;
  return windows;
}

bool ValidClassName(std::string_view className) {
  return !className.empty() && className.size() < 256 && className.find('\0') == std::string_view::npos;
}

}  // namespace

// The window system keeps the classes: a message-only window of the class
// (it needs no message loop and is never shown) carries the number in its
// user data, where FindWindowByClass in any process of the desktop reads it.
bool PublishWindowClass(std::string_view className, int32_t window) {
  if (!ValidClassName(className)) return false;
  const std::wstring name = WideFromUtf8(className);
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = name.c_str();
  if (!::RegisterClassW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  WithdrawWindowClass(className);
  const HWND handle = ::CreateWindowExW(0, name.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (!handle) return false;
  ::SetWindowLongPtrW(handle, GWLP_USERDATA, static_cast<LONG_PTR>(window));
  std::lock_guard lock(windowsMutex);
  Windows()[name] = handle;
  return true;
}

bool WithdrawWindowClass(std::string_view className) {
  if (!ValidClassName(className)) return false;
  HWND handle = nullptr;
  {
    std::lock_guard lock(windowsMutex);
    const auto found = Windows().find(WideFromUtf8(className));
    if (found == Windows().end()) return true;
    handle = found->second;
    Windows().erase(found);
  }
  return ::DestroyWindow(handle) != FALSE;
}

int32_t FindWindowByClass(std::string_view className) {
  if (!ValidClassName(className)) return 0;
  const std::wstring name = WideFromUtf8(className);
  // A published window first: Wine's FindWindow finds message-only windows too.
  if (const HWND published = ::FindWindowExW(HWND_MESSAGE, nullptr, name.c_str(), nullptr))
    return static_cast<int32_t>(::GetWindowLongPtrW(published, GWLP_USERDATA));
  // A real window of the class (the host's main form) is known by its handle,
  // which has 32 significant bits, also on 64-bit Windows.
  const HWND window = ::FindWindowW(name.c_str(), nullptr);
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(window));
}

}  // namespace sp
