// What the Windows files of src/platform share: the conversion between the
// layer's UTF-8 texts and the system's UTF-16, system error codes as errno
// values, and handles carried in the int slots of the portable interfaces
// (a kernel handle has 32 significant bits on 64-bit Windows, so it fits).
// Pure functions; any thread.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace sp {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The errno value closest to a system error code (EIO for one without).
// Sharing and lock violations give EBUSY, so that retrying callers wait.
int ErrnoFromSystemError(DWORD error);
// ErrnoFromSystemError(GetLastError()).
int LastErrno();

// The name of the event that asks process `pid` to end (TTerminationSignals
// makes it, AskProcessToEnd sets it): console control events do not reach a
// program without a console, such as the detached relay.
std::wstring TerminationEventName(DWORD pid);

inline int HandleToInt(HANDLE handle) {
  return handle == nullptr || handle == INVALID_HANDLE_VALUE ? -1 : static_cast<int>(reinterpret_cast<intptr_t>(handle));
}
inline HANDLE IntToHandle(int value) {
  return value < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(static_cast<intptr_t>(value));
}

}  // namespace sp
