/*
 * POSIX TPipeWaiter over poll: each Add appends one pollfd, Wait polls them all, and Readable and
 * Writable read back revents by index.
 */
#include "platform/pipewait.h"

#include <poll.h>

#include <cerrno>
#include <vector>

namespace sp {

struct TPipeWaiter::TEntries {
  std::vector<pollfd> fds;
};

TPipeWaiter::TPipeWaiter() : entries_(std::make_unique<TEntries>()) {}
TPipeWaiter::~TPipeWaiter() = default;

void TPipeWaiter::Clear() { entries_->fds.clear(); }

size_t TPipeWaiter::Add(int fd, bool write) {
  entries_->fds.push_back({fd, static_cast<short>(POLLIN | (write ? POLLOUT : 0)), 0});
  return entries_->fds.size() - 1;
}

int TPipeWaiter::Wait(int timeoutMs) {
  auto& fds = entries_->fds;
  if (::poll(fds.data(), fds.size(), timeoutMs) >= 0) return 0;
  const int error = errno;
  // Cleared after a failed poll so no entry reports readiness left over from an earlier wait; an
  // EINTR therefore returns 0 with nothing ready.
  for (pollfd& entry : fds) entry.revents = 0;
  return error == EINTR ? 0 : error;
}

bool TPipeWaiter::Readable(size_t index) const {
  // Hangup, error and an invalid descriptor count as readable, so the owner's next read finds the
  // end or the fault.
  return (entries_->fds[index].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool TPipeWaiter::Writable(size_t index) const { return (entries_->fds[index].revents & POLLOUT) != 0; }

}  // namespace sp
