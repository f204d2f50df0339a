// Termination requests (SIGTERM, SIGINT, SIGHUP) as a descriptor that turns
// readable when one has arrived, so a program ends from its own wait instead
// of inside an asynchronous handler. From its creation on those signals stay
// blocked for the process (create it before starting threads; a request that
// arrived must not kill the program while it ends in order), and writing to a
// pipe whose reader is gone fails instead of killing the process.
// Raises EOSError when the descriptor cannot be made.
#pragma once

namespace sp {

class TTerminationSignals {
 public:
  TTerminationSignals();
  ~TTerminationSignals();
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

  int Fd() const { return fd_; }
  // Takes one request that has arrived and gives its signal number; 0 when
  // none is waiting. Never blocks.
  int TakeRequest();

 private:
  int fd_;
};

}  // namespace sp
