#include "platform/signals.h"

#include <atomic>

#include "platform/errors.h"
#include "platform/native_win.h"

namespace sp {

namespace {

// The console's control events as the signal numbers the callers know.
constexpr int kInterrupt = 2;  // Ctrl+C
constexpr int kHangUp = 1;     // console closed, logoff, shutdown
constexpr int kTerminate = 15; // Ctrl+Break, the event AskProcessToEnd sends

HANDLE requestEvent = nullptr;
std::atomic<int> pendingRequest{0};

BOOL WINAPI OnConsoleControl(DWORD type) {
  int request = kHangUp;
  if (type == CTRL_C_EVENT) request = kInterrupt;
  if (type == CTRL_BREAK_EVENT) request = kTerminate;
  pendingRequest.store(request);
  ::SetEvent(requestEvent);
  return TRUE;
}

}  // namespace

TTerminationSignals::TTerminationSignals() {
  requestEvent = ::CreateEventW(nullptr, TRUE, FALSE, TerminationEventName(::GetCurrentProcessId()).c_str());
  if (!requestEvent) RaiseOSError(LastErrno());
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  fd_ = HandleToInt(requestEvent);
}

TTerminationSignals::~TTerminationSignals() {
  ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  ::CloseHandle(requestEvent);
  requestEvent = nullptr;
}

int TTerminationSignals::TakeRequest() {
  // Set from outside (AskProcessToEnd) the event carries no number.
  const bool set = ::WaitForSingleObject(requestEvent, 0) == WAIT_OBJECT_0;
  int request = pendingRequest.exchange(0);
  if (set && request == 0) request = kTerminate;
  ::ResetEvent(requestEvent);
  // A request that came between the exchange and the reset is not lost.
  if (const int late = pendingRequest.exchange(0)) {
    ::SetEvent(requestEvent);
    pendingRequest.store(late);
  }
  return request;
}

}  // namespace sp
