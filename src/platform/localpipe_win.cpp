#include "platform/localpipe.h"

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/native_win.h"
#include "platform/pipeend_win.h"

#include <sddl.h>

namespace sp {

namespace {

constexpr DWORD kPipeBufferSize = 65536;
// How long a client waits for a free instance of a busy server.
constexpr uint64_t kBusyWaitMs = 2000;

std::wstring PipeNameOf(std::string_view name) { return L"\\\\.\\pipe\\" + WideFromUtf8(name); }

bool ValidPipeName(std::string_view name) {
  return !name.empty() && name.size() < 200 && name.find_first_of(std::string_view("\\/\0", 3)) == std::string_view::npos;
}

// A server instance waiting for its client: the pipe and its pending connect.
// It stays where it was made (in Servers()), as a connect in flight
// completes into its OVERLAPPED.
struct TWaitingInstance {
  TWaitingInstance() = default;
  TWaitingInstance(const TWaitingInstance&) = delete;
  TWaitingInstance& operator=(const TWaitingInstance&) = delete;

  std::wstring name;
  HANDLE pipe = INVALID_HANDLE_VALUE;
  OVERLAPPED connect{};
  bool connected = false;
};

std::mutex serversMutex;
std::map<int, TWaitingInstance>& Servers() {
  static std::map<int, TWaitingInstance> servers;
  return servers;
}

// Only this user may open the pipe (the owner's rights; no "Everyone").
SECURITY_ATTRIBUTES* OwnerOnly() {
  static SECURITY_ATTRIBUTES attributes = [] {
    SECURITY_ATTRIBUTES made{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;GA;;;OW)", SDDL_REVISION_1,
                                                           &made.lpSecurityDescriptor, nullptr);
    return made;
  }();
  return attributes.lpSecurityDescriptor ? &attributes : nullptr;
}

// Makes the next instance and starts waiting for its client. The event is
// signalled when one has come.
DWORD NewInstance(TWaitingInstance& instance, bool first) {
  const DWORD mode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
  instance.pipe = ::CreateNamedPipeW(instance.name.c_str(), mode,
                                     PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                     PIPE_UNLIMITED_INSTANCES, kPipeBufferSize, kPipeBufferSize, 0, OwnerOnly());
  if (instance.pipe == INVALID_HANDLE_VALUE) return ::GetLastError();
  ::ResetEvent(instance.connect.hEvent);
  instance.connected = false;
  if (::ConnectNamedPipe(instance.pipe, &instance.connect)) {
    instance.connected = true;
    ::SetEvent(instance.connect.hEvent);
    return ERROR_SUCCESS;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_PIPE_CONNECTED) {
    instance.connected = true;
    ::SetEvent(instance.connect.hEvent);
  } else if (error != ERROR_IO_PENDING) {
    ::CloseHandle(instance.pipe);
    instance.pipe = INVALID_HANDLE_VALUE;
    return error;
  }
  return ERROR_SUCCESS;
}

}  // namespace

// ---- TLocalEvent ---------------------------------------------------------

TLocalEvent::TLocalEvent() : fd_(HandleToInt(::CreateEventW(nullptr, TRUE, FALSE, nullptr))) {
  if (fd_ < 0) RaiseOSError(LastErrno());
}

TLocalEvent::~TLocalEvent() { ::CloseHandle(IntToHandle(fd_)); }

void TLocalEvent::Set() {
  if (set_.exchange(true, std::memory_order_acq_rel)) return;
  ::SetEvent(IntToHandle(fd_));
}

void TLocalEvent::Reset() {
  if (!set_.exchange(false, std::memory_order_acq_rel)) return;
  ::ResetEvent(IntToHandle(fd_));
}

// ---- Names and connecting ------------------------------------------------

std::string LocalPipeFolder() { return "\\\\.\\pipe"; }

std::string LocalPipePath(std::string_view name) {
  return ValidPipeName(name) ? LocalPipeFolder() + "\\" + std::string(name) : std::string();
}

void CloseLocalPipe(int fd) { ClosePipeEnd(fd); }

int ConnectLocalPipe(std::string_view name) {
  if (!ValidPipeName(name)) return -1;
  const std::wstring path = PipeNameOf(name);
  const uint64_t start = TickCount();
  HANDLE pipe = INVALID_HANDLE_VALUE;
  for (;;) {
    pipe = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) break;
    // Busy: every instance has a client, and the server makes the next one
    // only when it takes the last client in. That is a moment, not a refusal.
    if (::GetLastError() != ERROR_PIPE_BUSY) return -1;
    const uint64_t waited = TickCount() - start;
    if (waited >= kBusyWaitMs) return -1;
    ::WaitNamedPipeW(path.c_str(), static_cast<DWORD>(kBusyWaitMs - waited));
  }
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!::SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr)) {
    ::CloseHandle(pipe);
    return -1;
  }
  return AdoptPipeEnd(pipe);
}

// ---- TLocalPipeServer ----------------------------------------------------

TLocalPipeServer::~TLocalPipeServer() {
  if (listenFd_ < 0) return;
  std::lock_guard lock(serversMutex);
  TWaitingInstance& instance = Servers()[listenFd_];
  if (instance.pipe != INVALID_HANDLE_VALUE) {
    ::CancelIoEx(instance.pipe, &instance.connect);
    DWORD ignored = 0;
    ::GetOverlappedResult(instance.pipe, &instance.connect, &ignored, TRUE);
    ::CloseHandle(instance.pipe);
  }
  ::CloseHandle(instance.connect.hEvent);
  Servers().erase(listenFd_);
}

bool TLocalPipeServer::Listen(std::string_view name) {
  if (!ValidPipeName(name)) throw EOSError("Invalid pipe name " + std::string(name), EINVAL);
  const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!event) RaiseOSError(LastErrno());
  const int fd = HandleToInt(event);
  std::unique_lock lock(serversMutex);
  // The instance is made in its final place: the system completes the pending
  // connect into this very OVERLAPPED, so it must never move.
  TWaitingInstance& instance = Servers()[fd];
  instance.name = PipeNameOf(name);
  instance.connect.hEvent = event;
  // The first instance of a name is refused while another server has it.
  if (const DWORD error = NewInstance(instance, true); error != ERROR_SUCCESS) {
    Servers().erase(fd);
    lock.unlock();
    ::CloseHandle(event);
    if (error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY) return false;
    RaiseOSError(ErrnoFromSystemError(error));
  }
  listenFd_ = fd;
  path_ = LocalPipePath(name);
  return true;
}

int TLocalPipeServer::Accept() {
  if (listenFd_ < 0) return -1;
  std::lock_guard lock(serversMutex);
  TWaitingInstance& instance = Servers()[listenFd_];
  if (instance.pipe == INVALID_HANDLE_VALUE) {
    if (NewInstance(instance, false) != ERROR_SUCCESS) return -1;
  }
  if (!instance.connected) {
    DWORD ignored = 0;
    if (!::GetOverlappedResult(instance.pipe, &instance.connect, &ignored, FALSE)) {
      if (::GetLastError() == ERROR_IO_INCOMPLETE) return -1;
      // The client went before it was taken: wait for the next one.
      ::CloseHandle(instance.pipe);
      instance.pipe = INVALID_HANDLE_VALUE;
      NewInstance(instance, false);
      return -1;
    }
  }
  const int client = AdoptPipeEnd(instance.pipe);
  instance.pipe = INVALID_HANDLE_VALUE;
  NewInstance(instance, false);
  return client;
}

// ---- TMessageReader ------------------------------------------------------

TMessageReader::TMessageReader(size_t bufferSize) : buffer_(std::max<size_t>(bufferSize, 4)) {}

TMessageReader::TStatus TMessageReader::Next(int fd, std::string& message, uint32_t& error) {
  TPipeEnd* end = FindPipeEnd(fd);
  if (!end) {
    error = kPipeErrorInvalidHandle;
    return TStatus::Failed;
  }
  for (;;) {
    if (!end->readStarted) StartRead(*end);
    if (!FinishRead(*end, false)) return TStatus::WouldBlock;
    if (end->readError == ERROR_MORE_DATA || end->readError == ERROR_SUCCESS) {
      if (end->message.size() + end->readGot > kLocalPipeMaxMessage) {
        error = kPipeErrorInvalidData;
        return TStatus::Failed;
      }
      end->message.append(end->buffer.data(), end->readGot);
      end->readStarted = false;
      if (end->readError == ERROR_MORE_DATA) continue;
      message = std::move(end->message);
      end->message = std::string();
      return TStatus::Message;
    }
    error = end->readError == ERROR_NO_DATA || end->readError == ERROR_PIPE_NOT_CONNECTED
                ? kPipeErrorBrokenPipe
                : static_cast<uint32_t>(end->readError);
    return TStatus::Failed;
  }
}

// ---- TMessageWriter ------------------------------------------------------

void TMessageWriter::Push(TMessage message) {
  queuedBytes_ += message->size();
  queue_.push_back(TEntry{std::move(message), {}});
}

TMessageWriter::TStatus TMessageWriter::Flush(int fd, size_t& written, uint32_t& error) {
  written = 0;
  TPipeEnd* end = FindPipeEnd(fd);
  if (!end) {
    error = kPipeErrorInvalidHandle;
    return TStatus::Failed;
  }
  while (!queue_.empty()) {
    // offset_ is 1 while the front message is on its way.
    if (offset_ == 0) {
      StartWrite(*end, *queue_.front().message);
      offset_ = 1;
    }
    if (!FinishWrite(*end, false)) return TStatus::WouldBlock;
    if (end->writeError != ERROR_SUCCESS) {
      error = end->writeError == ERROR_NO_DATA ? kPipeErrorBrokenPipe : static_cast<uint32_t>(end->writeError);
      return TStatus::Failed;
    }
    queuedBytes_ -= queue_.front().message->size();
    queue_.pop_front();
    offset_ = 0;
    ++written;
  }
  return TStatus::Done;
}

}  // namespace sp
