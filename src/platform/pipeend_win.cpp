/*
 * Keeps a process-wide registry of pipe ends, keyed by the int of their handle, and drives each
 * end's overlapped read and write. Each end gets a read buffer and two manual-reset events. Start*
 * resets its event and issues the call; a failure that is not pending is recorded as finished and
 * the event is set, so waiters wake and Finish* reports it. ClosePipeEnd takes the end out under
 * the lock, then cancels and waits out its operations before closing the handles.
 */
#include "platform/pipeend_win.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/native_win.h"

namespace sp {

namespace {

// One read takes at most this many bytes; a longer message completes with ERROR_MORE_DATA and the
// rest comes in later reads.
constexpr size_t kReadPart = 65536;

std::mutex endsMutex;
std::map<int, std::unique_ptr<TPipeEnd>>& Ends() {
  static std::map<int, std::unique_ptr<TPipeEnd>> ends;
  return ends;
}

}  // namespace

int AdoptPipeEnd(HANDLE pipe) {
  auto end = std::make_unique<TPipeEnd>();
  end->pipe = pipe;
  end->buffer.resize(kReadPart);
  end->read.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  end->write.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Without both events the end cannot be waited on, so the pipe is closed here as well: the
  // handle is owned even when adoption fails.
  if (!end->read.hEvent || !end->write.hEvent) {
    if (end->read.hEvent) ::CloseHandle(end->read.hEvent);
    if (end->write.hEvent) ::CloseHandle(end->write.hEvent);
    ::CloseHandle(pipe);
    return -1;
  }
  const int fd = HandleToInt(pipe);
  std::lock_guard lock(endsMutex);
  Ends()[fd] = std::move(end);
  return fd;
}

TPipeEnd* FindPipeEnd(int fd) {
  std::lock_guard lock(endsMutex);
  const auto found = Ends().find(fd);
  return found == Ends().end() ? nullptr : found->second.get();
}

void ClosePipeEnd(int fd) {
  std::unique_ptr<TPipeEnd> end;
  {
    std::lock_guard lock(endsMutex);
    const auto found = Ends().find(fd);
    if (found == Ends().end()) return;
    // Moving the end out under the lock makes FindPipeEnd stop returning it before the slow cancel
    // and wait, which run unlocked.
    end = std::move(found->second);
    Ends().erase(found);
  }
  // The system writes into our buffers until a cancelled operation is done.
  ::CancelIoEx(end->pipe, nullptr);
  // Waiting for the cancelled read and write to complete keeps the buffer and OVERLAPPED
  // structures alive until the system stops using them.
  if (end->readStarted) FinishRead(*end, true);
  if (end->writeStarted) FinishWrite(*end, true);
  ::CloseHandle(end->pipe);
  ::CloseHandle(end->read.hEvent);
  ::CloseHandle(end->write.hEvent);
}

void StartRead(TPipeEnd& end) {
  end.readStarted = true;
  end.readFinished = false;
  end.readGot = 0;
  ::ResetEvent(end.read.hEvent);
  // On immediate success the system sets the event itself, and FinishRead collects the byte count.
  if (::ReadFile(end.pipe, end.buffer.data(), static_cast<DWORD>(end.buffer.size()), nullptr, &end.read)) return;
  const DWORD error = ::GetLastError();
  // ERROR_MORE_DATA is a completed partial message; FinishRead records it in readError for the
  // reader that joins the parts.
  if (error == ERROR_IO_PENDING || error == ERROR_MORE_DATA) return;
  end.readFinished = true;
  end.readError = error;
  ::SetEvent(end.read.hEvent);
}

bool FinishRead(TPipeEnd& end, bool wait) {
  if (end.readFinished) return true;
  DWORD got = 0;
  if (::GetOverlappedResult(end.pipe, &end.read, &got, wait ? TRUE : FALSE)) {
    end.readError = ERROR_SUCCESS;
  } else {
    const DWORD error = ::GetLastError();
    // Only possible without `wait`: the read is still in flight, and nothing is recorded.
    if (error == ERROR_IO_INCOMPLETE) return false;
    end.readError = error;
  }
  end.readGot = got;
  end.readFinished = true;
  return true;
}

void StartWrite(TPipeEnd& end, const std::string& bytes) {
  end.writeStarted = true;
  end.writeFinished = false;
  ::ResetEvent(end.write.hEvent);
  // `bytes` must stay alive and unchanged until FinishWrite reports completion, because the system
  // reads them asynchronously.
  if (::WriteFile(end.pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &end.write)) return;
  const DWORD error = ::GetLastError();
  if (error == ERROR_IO_PENDING) return;
  end.writeFinished = true;
  end.writeError = error;
  ::SetEvent(end.write.hEvent);
}

bool FinishWrite(TPipeEnd& end, bool wait) {
  if (!end.writeFinished) {
    DWORD put = 0;
    if (::GetOverlappedResult(end.pipe, &end.write, &put, wait ? TRUE : FALSE)) {
      end.writeError = ERROR_SUCCESS;
    } else {
      const DWORD error = ::GetLastError();
      if (error == ERROR_IO_INCOMPLETE) return false;
      end.writeError = error;
    }
    end.writeFinished = true;
  }
  // Clearing writeStarted is what lets TPipeWaiter report the end as writable before the next
  // StartWrite.
  end.writeStarted = false;
  return true;
}

}  // namespace sp
