/*
 * POSIX side of the local pipe layer. Unix domain sockets live in a private per-user folder, a
 * lock file keeps one server per name, and an eventfd serves as a pollable event.
 * TMessageWriter::Push queues each message with its length prefix, and Flush sends the queue with
 * gathered sendmsg calls. TMessageReader::Next reassembles incoming frames from recv, in its fixed
 * buffer or, for a message too large for it, in a buffer of exactly its size. Both keep their
 * partial progress between calls, so a WouldBlock result is just retried once the socket is ready.
 */
#include "platform/localpipe.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"

namespace sp {

namespace {

// Each message takes two iovecs, its prefix and its body, so one sendmsg gathers at most 64
// messages.
constexpr size_t kIovecPairs = 64;

// A folder that only this user may enter: ours, a real folder (no link), no
// permission bits for group or others.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  // lstat, not stat, so a symbolic link to a folder fails the S_ISDIR test.
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string TempPipeFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string folder = base + "/sheetpull-" + std::to_string(::getuid());
  // EEXIST is accepted because the folder outlives each run; the following check still rejects one
  // that is not ours, is a link or admits others.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolder(folder) ? folder : std::string();
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // memset already wrote the terminating zero, so the path must leave one byte of sun_path free
  // for it.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// Byte 0 is the least significant: 0x00000102 is stored as 02 01 00 00, and GetLittleEndian32
// rebuilds the value from in[3] down.
void PutLittleEndian32(char* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t GetLittleEndian32(const char* in) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[i]);
  return value;
}

}  // namespace

void CloseLocalPipe(int fd) { ::close(fd); }

// ---- TLocalEvent ---------------------------------------------------------

TLocalEvent::TLocalEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) RaiseOSError(errno);
}

TLocalEvent::~TLocalEvent() { ::close(fd_); }

void TLocalEvent::Set() {
  // Only the change from unset to set writes, so the eventfd counter is 1 while set and 0 while
  // not; a second Set does nothing.
  if (set_.exchange(true, std::memory_order_acq_rel)) return;
  const uint64_t one = 1;
  while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void TLocalEvent::Reset() {
  // An eventfd read returns its whole counter and zeroes it, making the descriptor unreadable
  // again. It runs only when the flag was set, so an empty non-blocking eventfd is never read.
  if (!set_.exchange(false, std::memory_order_acq_rel)) return;
  uint64_t count = 0;
  while (::read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
}

// ---- Folder and connecting -----------------------------------------------

std::string LocalPipeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::string folder = runtime;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (IsPrivateFolder(folder)) return folder;
  }
  return TempPipeFolder();
}

std::string LocalPipePath(std::string_view name) {
  // A name with '/' could reach outside the pipe folder. FillAddress below only checks that the
  // full path fits a socket address.
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  const std::string folder = LocalPipeFolder();
  if (folder.empty()) return {};
  std::string path = folder + "/" + std::string(name);
  sockaddr_un address;
  return FillAddress(path, address) ? path : std::string();
}

int ConnectLocalPipe(std::string_view name) {
  sockaddr_un address;
  if (!FillAddress(LocalPipePath(name), address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int r;
  // The socket is non-blocking, so a server with a full backlog is refused at once and -1 is
  // returned without waiting.
  do r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// ---- TLocalPipeServer ----------------------------------------------------

TLocalPipeServer::~TLocalPipeServer() {
  if (listenFd_ >= 0) {
    ::unlink(path_.c_str());
    ::close(listenFd_);
  }
}

bool TLocalPipeServer::Listen(std::string_view name) {
  const std::string path = LocalPipePath(name);
  sockaddr_un address;
  if (!FillAddress(path, address)) throw EOSError("No private folder for the pipe " + std::string(name), ENAMETOOLONG);

  // The lock comes first because only its holder may unlink the socket path, so a live server's
  // socket is never removed.
  if (const int error = lock_.Acquire(path + ".lock", 0600, 0); error != 0) {
    if (error == EWOULDBLOCK) return false;
    RaiseOSError(error);
  }
  // The lock is ours, so a socket file still there belongs to a dead server.
  ::unlink(path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0) {
    // errno is saved before close and Release can change it; releasing the lock lets a later
    // Listen try again.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    lock_.Release();
    RaiseOSError(error);
  }
  listenFd_ = fd;
  path_ = path;
  return true;
}

int TLocalPipeServer::Accept() {
  if (listenFd_ < 0) return -1;
  int fd;
  do fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  // This is -1 both when no client waits (EAGAIN) and on a real error.
  return fd;
}

// ---- TMessageReader ------------------------------------------------------

TMessageReader::TMessageReader(size_t bufferSize) : buffer_(std::max<size_t>(bufferSize, 4)) {}

// Returns true with a whole message, or false with failed set when the length is over the limit.
// Otherwise it returns false, after switching to large mode if the frame cannot fit the buffer.
// Example: with a 4096-byte buffer, length 10000 and 100 body bytes present, largeMessage_ holds
// 10000 bytes with the first 100 filled, and the buffer is emptied.
bool TMessageReader::TakeBuffered(std::string& message, uint32_t& error, bool& failed) {
  const size_t available = end_ - begin_;
  if (available < 4) return false;
  const uint32_t length = GetLittleEndian32(buffer_.data() + begin_);
  if (length > kLocalPipeMaxMessage) {
    error = kPipeErrorInvalidData;
    failed = true;
    return false;
  }
  if (available - 4 >= length) {
    message.assign(buffer_.data() + begin_ + 4, length);
    begin_ += 4 + static_cast<size_t>(length);
    return true;
  }
  if (4 + static_cast<size_t>(length) > buffer_.size()) {
    largeMessage_.resize(length);
    largeFilled_ = available - 4;
    std::memcpy(largeMessage_.data(), buffer_.data() + begin_ + 4, largeFilled_);
    begin_ = end_ = 0;
    large_ = true;
  }
  return false;
}

TMessageReader::TStatus TMessageReader::Next(int fd, std::string& message, uint32_t& error) {
  while (true) {
    char* target;
    size_t room;
    if (large_) {
      if (largeFilled_ == largeMessage_.size()) {
        message = std::move(largeMessage_);
        largeMessage_ = std::string();
        large_ = false;
        return TStatus::Message;
      }
      target = largeMessage_.data() + largeFilled_;
      // room is exactly the rest of this message, so no byte of the next frame lands in
      // largeMessage_.
      room = largeMessage_.size() - largeFilled_;
    } else {
      bool failed = false;
      if (TakeBuffered(message, error, failed)) return TStatus::Message;
      if (failed) return TStatus::Failed;
      if (large_) continue;
      // Moving the unread bytes to the front always leaves room, since a partial frame still here
      // fits the buffer.
      if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
      }
      target = buffer_.data() + end_;
      room = buffer_.size() - end_;
    }
    const ssize_t n = ::recv(fd, target, room, 0);
    if (n > 0) {
      (large_ ? largeFilled_ : end_) += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) {
      error = kPipeErrorBrokenPipe;
      return TStatus::Failed;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return TStatus::WouldBlock;
    error = PipeErrorFromErrno(errno);
    return TStatus::Failed;
  }
}

// ---- TMessageWriter ------------------------------------------------------

void TMessageWriter::Push(TMessage message) {
  TEntry entry{std::move(message), {}};
  // The prefix is made once and kept in the entry, so a write resumed after a partial send reuses
  // it.
  PutLittleEndian32(entry.prefix, static_cast<uint32_t>(entry.message->size()));
  queuedBytes_ += 4 + entry.message->size();
  queue_.push_back(std::move(entry));
}

TMessageWriter::TStatus TMessageWriter::Flush(int fd, size_t& written, uint32_t& error) {
  written = 0;
  iovec parts[2 * kIovecPairs];
  while (!queue_.empty()) {
    size_t count = 0;
    size_t skip = offset_;
    for (size_t i = 0; i < queue_.size() && i < kIovecPairs; ++i) {
      TEntry& entry = queue_[i];
      const size_t sizes[2] = {4, entry.message->size()};
      char* bases[2] = {entry.prefix, const_cast<char*>(entry.message->data())};
      for (int k = 0; k < 2; ++k) {
        // An empty body also takes this branch (0 >= 0), so no zero-length iovec is sent. Example:
        // offset_ 6 with a 10-byte body skips the prefix and sends the body from byte 2, 8 bytes.
        if (skip >= sizes[k]) {
          skip -= sizes[k];
          continue;
        }
        parts[count++] = iovec{bases[k] + skip, sizes[k] - skip};
        skip = 0;
      }
    }
    msghdr header{};
    header.msg_iov = parts;
    header.msg_iovlen = count;
    // MSG_NOSIGNAL makes a closed peer return EPIPE instead of raising SIGPIPE.
    const ssize_t n = ::sendmsg(fd, &header, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return TStatus::WouldBlock;
      error = PipeErrorFromErrno(errno);
      return TStatus::Failed;
    }
    size_t advance = static_cast<size_t>(n);
    // The bytes sent are spread over the queue. Each entry they fully cover is popped and counted
    // in written; a partly sent one keeps its progress in offset_.
    while (advance > 0) {
      const size_t left = 4 + queue_.front().message->size() - offset_;
      if (advance < left) {
        offset_ += advance;
        break;
      }
      advance -= left;
      queuedBytes_ -= 4 + queue_.front().message->size();
      queue_.pop_front();
      offset_ = 0;
      ++written;
    }
  }
  return TStatus::Done;
}

}  // namespace sp
