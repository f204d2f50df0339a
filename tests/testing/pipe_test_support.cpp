/*
 * Sets up pipe tests: each test gets a fresh temporary folder as XDG_RUNTIME_DIR and an installed
 * dispatcher, and relay processes it starts are killed at the end. RawPeer is a bare client end of
 * a local pipe that sends and receives framed messages within a time limit, pumping messages
 * between attempts.
 */
#include "testing/pipe_test_support.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/clock.h"
#include "platform/localpipe.h"
#include "platform/process.h"

namespace sp::testing {

// The path is fixed at build time by SP_RELAYHOST_PATH.
std::string RelayProgramPath() { return SP_RELAYHOST_PATH; }

void PipeTest::SetUp() {
  // mkdtemp fills in the X's in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/sp-pipe-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  folder_ = pattern;
  // Whether the variable existed is kept apart from its value, so TearDown can unset it instead of
  // setting it empty.
  if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
    hadRuntime_ = true;
    oldRuntime_ = old;
  }
  ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  InstallDispatcher(&dispatcher_);
}

void PipeTest::TearDown() {
  // Relays are killed before pending dispatcher work runs and the dispatcher is removed.
  for (int pid : processes_) Kill(pid);
  processes_.clear();
  dispatcher_.RunPending();
  InstallDispatcher(nullptr);
  if (hadRuntime_) ::setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
  // The error_code overload keeps a failed removal from throwing during teardown.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

int PipeTest::StartRelay(const std::vector<std::string>& arguments) {
  const int pid = StartProcess(RelayProgramPath(), arguments);
  if (pid > 0) processes_.push_back(pid);
  return pid;
}

void PipeTest::Kill(int pid) {
  // Invalid or already ended processes are skipped; WaitProcess reaps the killed one.
  if (pid <= 0 || !ProcessRunning(pid)) return;
  ::kill(pid, SIGKILL);
  WaitProcess(pid);
}

bool PipeTest::WaitForPipe(const std::string& name, int ms) {
  const uint64_t start = TickCount();
  // Unsigned tick difference; a connection is tried every 5 ms and closed at once.
  while (TickCount() - start < static_cast<uint64_t>(ms)) {
    const int fd = ConnectLocalPipe(name);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
    SleepMs(5);
  }
  return false;
}

RawPeer& RawPeer::operator=(RawPeer&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
    // The reader is reset because any partial message it holds belongs to the old descriptor.
    reader_ = TMessageReader();
  }
  return *this;
}

RawPeer RawPeer::ConnectTo(const std::string& name) { return RawPeer(ConnectLocalPipe(name)); }

void RawPeer::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool RawPeer::Send(const std::string& bytes, int ms) {
  TMessageWriter writer;
  writer.Push(std::make_shared<const std::string>(bytes));
  const uint64_t start = TickCount();
  while (TickCount() - start < static_cast<uint64_t>(ms)) {
    size_t written = 0;
    uint32_t error = 0;
    const auto status = writer.Flush(fd_, written, error);
    if (status == TMessageWriter::TStatus::Done) return true;
    if (status == TMessageWriter::TStatus::Failed) return false;
    // Flush may write part of the message; the loop retries until Done, Failed or the time is up.
    PumpMessagesFor(1);
  }
  return false;
}

bool RawPeer::SendRaw(const std::string& bytes) {
  // No framing; MSG_NOSIGNAL turns a closed peer into a failed send instead of SIGPIPE, and true
  // needs all bytes in one call.
  return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool RawPeer::Receive(std::string& message, int ms) {
  const uint64_t start = TickCount();
  while (TickCount() - start < static_cast<uint64_t>(ms)) {
    uint32_t error = 0;
    // reader_ keeps partial data between calls, so a message split across reads is still returned
    // whole.
    const auto status = reader_.Next(fd_, message, error);
    if (status == TMessageReader::TStatus::Message) return true;
    if (status == TMessageReader::TStatus::Failed) return false;
    PumpMessagesFor(1);
  }
  return false;
}

}  // namespace sp::testing
