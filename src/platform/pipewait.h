// Waiting on several pipe ends and events at once: the one wait of the pipe
// worker and of the relay. Entries are added for one wait and named by the
// index Add returns; after Wait each tells what it is ready for.
// One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/localpipe.h"

namespace sp {

class TPipeWaiter {
 public:
  TPipeWaiter();
  ~TPipeWaiter();
  TPipeWaiter(const TPipeWaiter&) = delete;
  TPipeWaiter& operator=(const TPipeWaiter&) = delete;

  void Clear();
  // A pipe end (or any readiness descriptor such as TTerminationSignals::Fd)
  // watched for reading and, with `write`, for room to write.
  size_t Add(int fd, bool write = false);
  size_t Add(const TLocalEvent& event) { return Add(event.Fd()); }

  // Waits until an entry is ready or `timeoutMs` has passed (-1: no limit).
  // 0, also for a wait cut short by a signal (nothing is ready then), or the
  // errno of a failed wait.
  int Wait(int timeoutMs);

  // Readable: data, the peer's end, an error or a set event.
  bool Readable(size_t index) const;
  bool Writable(size_t index) const;

 private:
  struct TEntries;
  std::unique_ptr<TEntries> entries_;
};

}  // namespace sp
