// relayhost: the host suite's pipe relay. Serves the pipe "KorvoPipeServer001"
// and passes every message one client sends, unchanged and in order, to
// every other connected client; receivers pick what concerns them. A client
// that ends, breaks the framing or stops reading (more than
// kMaxQueuedBytes waiting for it) is dropped without disturbing the others.
// The relay ends by itself when no client has been connected for the idle
// time, and at once on SIGTERM, SIGINT or SIGHUP.
//
// Usage: relayhost [--pipe NAME] [--idle-ms N]
// Exit status 0, also when another relay already serves the name; 1 when the
// pipe cannot be set up.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/localpipe.h"
#include "platform/pipewait.h"
#include "platform/process.h"
#include "platform/signals.h"

namespace sp {
namespace {

constexpr const char* kDefaultPipeName = "KorvoPipeServer001";
constexpr int kDefaultIdleMs = 3000;
constexpr size_t kMaxQueuedBytes = size_t{256} << 20;
// Many small messages are read with one call.
constexpr size_t kReadBufferSize = 64 * 1024;

struct TOptions {
  std::string pipeName = kDefaultPipeName;
  int idleMs = kDefaultIdleMs;
};

bool ParseOptions(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (option == "--pipe") {
      options.pipeName = value;
    } else if (option == "--idle-ms") {
      char* end = nullptr;
      const long ms = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || ms < 0 || ms > 86400000) return false;
      options.idleMs = static_cast<int>(ms);
    } else {
      return false;
    }
  }
  return true;
}

struct TClient {
  explicit TClient(int socket) : fd(socket) {}
  ~TClient() { CloseLocalPipe(fd); }
  TClient(const TClient&) = delete;
  TClient& operator=(const TClient&) = delete;

  int fd;
  TMessageReader reader{kReadBufferSize};
  TMessageWriter writer;
  bool dropped = false;
};

class TRelay {
 public:
  TRelay(TLocalPipeServer& server, int signalFd, int idleMs)
      : server_(server), signalFd_(signalFd), idleMs_(idleMs) {}
  void Run();

 private:
  void AcceptClients();
  void ReadFrom(TClient& sender);
  void FlushAll();
  int IdleTimeout() const;

  TLocalPipeServer& server_;
  const int signalFd_;
  const int idleMs_;
  std::vector<std::unique_ptr<TClient>> clients_;
  uint64_t idleSince_ = TickCount();
};

int TRelay::IdleTimeout() const {
  if (!clients_.empty()) return -1;
  const uint64_t idle = TickCount() - idleSince_;
  return idle >= static_cast<uint64_t>(idleMs_) ? 0 : static_cast<int>(idleMs_ - idle);
}

void TRelay::AcceptClients() {
  for (int fd; (fd = server_.Accept()) >= 0;) clients_.push_back(std::make_unique<TClient>(fd));
}

void TRelay::ReadFrom(TClient& sender) {
  std::vector<std::string> batch;
  uint32_t error = 0;
  if (sender.reader.NextBatch(sender.fd, batch, error) == TMessageReader::TStatus::Failed) sender.dropped = true;
  for (std::string& bytes : batch) {
    const auto message = std::make_shared<const std::string>(std::move(bytes));
    for (auto& client : clients_) {
      if (client.get() == &sender || client->dropped) continue;
      client->writer.Push(message);
      if (client->writer.QueuedBytes() > kMaxQueuedBytes) client->dropped = true;
    }
  }
}

void TRelay::FlushAll() {
  for (auto& client : clients_) {
    if (client->dropped || !client->writer.Busy()) continue;
    size_t written = 0;
    uint32_t error = 0;
    if (client->writer.Flush(client->fd, written, error) == TMessageWriter::TStatus::Failed) client->dropped = true;
  }
}

void TRelay::Run() {
  TPipeWaiter waiter;
  while (true) {
    waiter.Clear();
    const size_t signalled = waiter.Add(signalFd_);
    const size_t listening = waiter.Add(server_.Fd());
    for (auto& client : clients_) waiter.Add(client->fd, client->writer.Busy());
    const int timeout = IdleTimeout();
    if (timeout == 0) {
      // A client that arrived just now keeps the relay.
      AcceptClients();
      if (clients_.empty()) return;
      continue;
    }
    if (const int error = waiter.Wait(timeout)) RaiseOSError(error);
    if (waiter.Readable(signalled)) return;
    // Clients accepted now have no entry in the waiter yet; they are waited
    // for from the next pass on.
    const size_t waited = clients_.size();
    if (waiter.Readable(listening)) AcceptClients();
    for (size_t i = 0; i < waited; ++i)
      if (waiter.Readable(listening + 1 + i)) ReadFrom(*clients_[i]);
    FlushAll();
    std::erase_if(clients_, [](const std::unique_ptr<TClient>& client) { return client->dropped; });
    if (clients_.empty() && waited > 0) idleSince_ = TickCount();
  }
}

int RelayMain(int argc, char** argv) {
  TOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: relayhost [--pipe NAME] [--idle-ms N]\n");
    return 1;
  }
  try {
    TTerminationSignals signals;
    TLocalPipeServer server;
    if (!server.Listen(options.pipeName)) return 0;
    DetachFromSession();
    TRelay(server, signals.Fd(), options.idleMs).Run();
  } catch (const Exception& error) {
    std::fprintf(stderr, "relayhost: %s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace sp

int main(int argc, char** argv) { return sp::RelayMain(argc, argv); }
