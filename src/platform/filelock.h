// An exclusive lock held through a lock file (flock): every process that
// takes the lock on the same file waits for the others, whichever program it
// is. The file is created when missing and never removed, so two takers can
// never lock two different files of one name. The lock ends with the object
// or the process. Not thread-safe; one owner.
#pragma once

#include <cstdint>
#include <string>

namespace sp {

class TFileLock {
 public:
  TFileLock() = default;
  ~TFileLock() { Release(); }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // Opens `path` (native; created with `mode` less the umask) and takes the
  // lock, trying every 10 ms for up to `patienceMs` (0: once). 0 on success,
  // else the errno: EWOULDBLOCK when another holder kept it that long.
  // REQUIRES: not Held().
  int Acquire(const std::string& path, uint32_t mode, int patienceMs);
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace sp
