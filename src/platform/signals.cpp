/*
 * Blocks SIGTERM, SIGINT and SIGHUP and receives them through a non-blocking signalfd, so a
 * request is taken by read rather than by a handler.
 */
#include "platform/signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"

namespace sp {

TTerminationSignals::TTerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, s);
  ::sigprocmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  fd_ = ::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd_ < 0) RaiseOSError(errno);
}

TTerminationSignals::~TTerminationSignals() { ::close(fd_); }

int TTerminationSignals::TakeRequest() {
  signalfd_siginfo info;
  // Anything but one whole record, including EAGAIN when nothing is pending, counts as no request.
  if (::read(fd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return 0;
  return static_cast<int>(info.ssi_signo);
}

}  // namespace sp
