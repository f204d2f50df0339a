#include "platform/pipewait.h"

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/native_win.h"
#include "platform/pipeend_win.h"

namespace sp {

namespace {

struct TEntry {
  int fd;
  bool write;
  bool readable = false;
  bool writable = false;
};

// How long a wait on more handles than the system takes at once sleeps on its
// first group before it looks at the others again.
constexpr DWORD kGroupSliceMs = 2;

// WaitForMultipleObjects for any number of handles (all manual-reset, so
// looking at one does not consume it): WAIT_FAILED, WAIT_TIMEOUT, or
// WAIT_OBJECT_0 when some handle is signalled. Beyond the system's 64 (a relay
// with that many clients) every group is looked at in turn, sleeping on the
// first group for a short slice in between.
DWORD WaitAny(const std::vector<HANDLE>& handles, DWORD timeoutMs) {
  if (handles.size() <= MAXIMUM_WAIT_OBJECTS)
    return ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, timeoutMs);
  const uint64_t start = TickCount();
  for (;;) {
    for (size_t first = 0; first < handles.size(); first += MAXIMUM_WAIT_OBJECTS) {
      const auto count = static_cast<DWORD>(std::min<size_t>(MAXIMUM_WAIT_OBJECTS, handles.size() - first));
      const DWORD result = ::WaitForMultipleObjects(count, handles.data() + first, FALSE, 0);
      if (result == WAIT_FAILED) return WAIT_FAILED;
      if (result != WAIT_TIMEOUT) return WAIT_OBJECT_0;
    }
    DWORD slice = kGroupSliceMs;
    if (timeoutMs != INFINITE) {
      const uint64_t waited = TickCount() - start;
      if (waited >= timeoutMs) return WAIT_TIMEOUT;
      slice = static_cast<DWORD>(std::min<uint64_t>(slice, timeoutMs - waited));
    }
    if (::WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, handles.data(), FALSE, slice) == WAIT_FAILED) return WAIT_FAILED;
  }
}

}  // namespace

struct TPipeWaiter::TEntries {
  std::vector<TEntry> list;
};

TPipeWaiter::TPipeWaiter() : entries_(std::make_unique<TEntries>()) {}
TPipeWaiter::~TPipeWaiter() = default;

void TPipeWaiter::Clear() { entries_->list.clear(); }

size_t TPipeWaiter::Add(int fd, bool write) {
  entries_->list.push_back({fd, write});
  return entries_->list.size() - 1;
}

int TPipeWaiter::Wait(int timeoutMs) {
  // A pipe end waits on its read (started here when none is) and, when asked
  // for room to write, on its write in flight; with none in flight it has
  // room now. Any other entry is a waitable handle (an event).
  std::vector<HANDLE> handles;
  bool readyNow = false;
  for (TEntry& entry : entries_->list) {
    entry.readable = entry.writable = false;
    if (TPipeEnd* end = FindPipeEnd(entry.fd)) {
      if (!end->readStarted) StartRead(*end);
      handles.push_back(end->read.hEvent);
      if (entry.write) {
        if (end->writeStarted)
          handles.push_back(end->write.hEvent);
        else
          readyNow = true;
      }
    } else {
      handles.push_back(IntToHandle(entry.fd));
    }
  }
  if (WaitAny(handles, readyNow ? 0 : timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs)) == WAIT_FAILED)
    return LastErrno();
  for (TEntry& entry : entries_->list) {
    if (TPipeEnd* end = FindPipeEnd(entry.fd)) {
      entry.readable = ::WaitForSingleObject(end->read.hEvent, 0) == WAIT_OBJECT_0;
      entry.writable = entry.write && (!end->writeStarted || ::WaitForSingleObject(end->write.hEvent, 0) == WAIT_OBJECT_0);
    } else {
      entry.readable = ::WaitForSingleObject(IntToHandle(entry.fd), 0) == WAIT_OBJECT_0;
    }
  }
  return 0;
}

bool TPipeWaiter::Readable(size_t index) const { return entries_->list[index].readable; }

bool TPipeWaiter::Writable(size_t index) const { return entries_->list[index].writable; }

}  // namespace sp
