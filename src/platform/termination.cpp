/*
 * Turns SIGTERM and SIGINT into bytes on a non-blocking self-pipe: the handler writes one byte,
 * and TakeTerminationRequests drains them all.
 */
#include "platform/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace sp {

namespace {

int pipeFds[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
  // errno is restored because the handler may interrupt code that is about to read it.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);  // a full pipe already says enough
  errno = saved;
}

}  // namespace

int InstallTerminationPipe() {
  // A later call returns the existing read end without installing again.
  if (pipeFds[0] >= 0) return pipeFds[0];
  if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets interrupted blocking calls resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  return pipeFds[0];
}

bool TakeTerminationRequests() {
  if (pipeFds[0] < 0) return false;
  bool any = false;
  char block[64];
  ssize_t n;
  while ((n = ::read(pipeFds[0], block, sizeof block)) > 0) any = true;
  return any;
}

}  // namespace sp
