#include "platform/pipewait.h"

#include <cerrno>
#include <vector>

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
  if (handles.size() > MAXIMUM_WAIT_OBJECTS) return EINVAL;
  const DWORD result = ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE,
                                                readyNow ? 0 : timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
  if (result == WAIT_FAILED) return LastErrno();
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
