/*
 * Gives pipe tests a private runtime folder, a dispatcher installed for the test, relay processes
 * that are killed when the test ends, and a raw pipe end whose sends and receives poll against
 * deadlines. SetUp points XDG_RUNTIME_DIR at a fresh temp folder and installs the fixture's
 * dispatcher. TearDown kills every process recorded by StartRelay or Adopt, then undoes the setup.
 * RawPeer's Send and Receive pump messages for 1 ms between attempts, so workers on the same
 * thread keep being served while a peer waits.
 */
#include "testing/pipetestsupport.h"

#ifndef _WIN32
#include <sys/socket.h>
#endif

#include <cstdlib>

#include "platform/clock.h"
#include "platform/filesys.h"
#include "platform/localpipe.h"
#include "platform/process.h"

namespace sp::testing {

std::string RelayProgramPath() { return SP_RELAYHOST_PATH; }

void PipeTest::SetUp() {
  int error = 0;
  // An empty result makes the assertion below return from SetUp early; TearDown then skips
  // RemoveTree because folder_ stays empty.
  folder_ = MakeUniqueFolder(SystemTempFolder() + "/sp-pipe-", error);
  ASSERT_FALSE(folder_.empty()) << "no runtime folder, error " << error;
  // Keeps whether the variable existed at all, so TearDown can remove it again instead of leaving
  // it set to an empty value.
  if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
    hadRuntime_ = true;
    oldRuntime_ = old;
  }
  SetEnvironmentText("XDG_RUNTIME_DIR", folder_);
  InstallDispatcher(&dispatcher_);
}

void PipeTest::TearDown() {
  for (int pid : processes_) Kill(pid);
  processes_.clear();
  // Runs what the dispatcher still holds only after the processes are gone, and before it is
  // uninstalled.
  dispatcher_.RunPending();
  InstallDispatcher(nullptr);
  if (hadRuntime_) SetEnvironmentText("XDG_RUNTIME_DIR", oldRuntime_);
  else RemoveEnvironmentText("XDG_RUNTIME_DIR");
  if (!folder_.empty()) RemoveTree(folder_);
}

int PipeTest::StartRelay(const std::vector<std::string>& arguments) {
  const int pid = StartProcess(RelayProgramPath(), arguments);
  // Only a started process is recorded; a failed start is handed back to the caller and never
  // killed.
  if (pid > 0) processes_.push_back(pid);
  return pid;
}

void PipeTest::Kill(int pid) {
  // A pid that is not positive, or a process that already ended, needs nothing; WaitProcess reaps
  // the killed one.
  if (pid <= 0 || !ProcessRunning(pid)) return;
  KillProcess(pid);
  WaitProcess(pid);
}

bool PipeTest::WaitForPipe(const std::string& name, int ms) {
  const uint64_t start = TickCount();
  // The elapsed time is computed unsigned from the start; with ms of 0 the loop never runs and the
  // result is false.
  while (TickCount() - start < static_cast<uint64_t>(ms)) {
    const int fd = ConnectLocalPipe(name);
    if (fd >= 0) {
      // The probe connection is closed at once, so the relay sees one client come and go before
      // the test connects.
      CloseLocalPipe(fd);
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
    // A fresh reader, because any part of a message already buffered came from the old descriptor.
    reader_ = TMessageReader();
  }
  return *this;
}

RawPeer RawPeer::ConnectTo(const std::string& name) { return RawPeer(ConnectLocalPipe(name)); }

void RawPeer::Close() {
  if (fd_ >= 0) CloseLocalPipe(fd_);
  fd_ = -1;
}

bool RawPeer::Send(const std::string& bytes, int ms) {
  TMessageWriter writer;
  writer.Push(std::make_shared<const std::string>(bytes));
  const uint64_t start = TickCount();
  while (TickCount() - start < static_cast<uint64_t>(ms)) {
    size_t written = 0;
    uint32_t error = 0;
    // Flush may write only part of the bytes; the writer keeps its position, so the next pass
    // continues where this one stopped.
    const auto status = writer.Flush(fd_, written, error);
    if (status == TMessageWriter::TStatus::Done) return true;
    if (status == TMessageWriter::TStatus::Failed) return false;
    PumpMessagesFor(1);
  }
  return false;
}

#ifndef _WIN32
bool RawPeer::SendRaw(const std::string& bytes) {
  // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE; a
  // partial send also counts as failure.
  return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}
#endif

bool RawPeer::Receive(std::string& message, int ms) {
  const uint64_t start = TickCount();
  while (TickCount() - start < static_cast<uint64_t>(ms)) {
    uint32_t error = 0;
    // reader_ is a member, so bytes of a message that arrived only in part are kept for the next
    // Receive.
    const auto status = reader_.Next(fd_, message, error);
    if (status == TMessageReader::TStatus::Message) return true;
    if (status == TMessageReader::TStatus::Failed) return false;
    PumpMessagesFor(1);
  }
  return false;
}

}  // namespace sp::testing
