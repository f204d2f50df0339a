/*
 * Windows identity queries, with the wide system strings converted to UTF-8, and a Wine check.
 */
#include "platform/identity.h"

#include <lmcons.h>

#include "platform/native_win.h"

namespace sp {

std::string ComputerNameNative() {
  wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!::GetComputerNameW(buffer, &size)) return {};
  // On success GetComputerNameW leaves in size the number of characters copied, without the
  // closing zero.
  return Utf8FromWide(std::wstring_view(buffer, size));
}

std::string UserNameNative() {
  wchar_t buffer[UNLEN + 1] = {};
  DWORD size = UNLEN + 1;  // counts the closing zero on success
  if (!::GetUserNameW(buffer, &size) || size == 0) return {};
  return Utf8FromWide(std::wstring_view(buffer, size - 1));
}

bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports wine_get_version; Windows' ntdll does not.
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace sp
