/*
 * Implements TFileLock with flock. Acquire opens or creates the lock file and retries a
 * non-blocking exclusive flock until it succeeds or the patience runs out, then keeps the
 * descriptor in fd_. Release closes that descriptor, which drops the lock.
 */
#include "platform/filelock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/clock.h"

namespace sp {

int TFileLock::Acquire(const std::string& path, uint32_t mode, int patienceMs) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
  if (fd < 0) return errno;
  const uint64_t start = TickCount();
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || TickCount() - start >= static_cast<uint64_t>(patienceMs)) {
      ::close(fd);
      return error;
    }
    SleepMs(10);
  }
  fd_ = fd;
  return 0;
}

void TFileLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace sp
