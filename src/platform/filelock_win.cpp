/*
 * Implements TFileLock on Windows. Acquire opens the lock file with full sharing and retries
 * LockFileEx on its first byte every 10 ms until the patience ends. The handle is stored in fd_ as
 * an int, and Release closes it, which ends the lock.
 */
#include "platform/filelock.h"

#include <cerrno>

#include "platform/clock.h"
#include "platform/native_win.h"

namespace sp {

int TFileLock::Acquire(const std::string& path, uint32_t, int patienceMs) {
  // Others may open the file; only the lock on its first byte is exclusive.
  const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrno();
  const uint64_t start = TickCount();
  for (;;) {
    OVERLAPPED at{};
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) break;
    const DWORD error = ::GetLastError();
    if (error != ERROR_LOCK_VIOLATION || TickCount() - start >= static_cast<uint64_t>(patienceMs)) {
      ::CloseHandle(file);
      // A lock held elsewhere becomes EWOULDBLOCK, the same errno the flock version returns.
      return error == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : ErrnoFromSystemError(error);
    }
    SleepMs(10);
  }
  fd_ = HandleToInt(file);
  return 0;
}

void TFileLock::Release() {
  if (fd_ < 0) return;
  ::CloseHandle(IntToHandle(fd_));
  fd_ = -1;
}

}  // namespace sp
