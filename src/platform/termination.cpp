#include "platform/termination.h"

#include <signal.h>

#include <atomic>

namespace sp {

namespace {

std::atomic<int> request{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

void NoteRequest(int signal) {
  int none = 0;
  request.compare_exchange_strong(none, signal);
}

}  // namespace

void WatchTerminationRequests() {
  struct sigaction action = {};
  action.sa_handler = NoteRequest;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int TerminationRequest() { return request.load(); }

}  // namespace sp
