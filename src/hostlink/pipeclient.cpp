/*
 * Connects to a local message pipe and gives each connection one worker thread that does all the
 * reading and writing, while the owner thread only queues messages and receives events. When the
 * queue's event wakes the worker, it pulls a bounded batch through a blocking Dispatcher().Send
 * into TakeForWriting, so only the owner thread touches the queue and taken_. The worker sends
 * every report back as a posted job. Disconnect sets the stop event and pumps the dispatcher until
 * WorkerEnded has run, then joins the thread.
 */
#include "hostlink/pipeclient.h"

#include <deque>
#include <vector>

#include "hostlink/localnames.h"
#include "platform/dispatcher.h"
#include "platform/pipewait.h"
#include "support/text1252.h"

namespace sp {

namespace {

// What one hand-over takes from the queue at most (at least one message).
constexpr size_t kItemsPerHandOver = 64;
constexpr size_t kBytesPerHandOver = 256 * 1024;

}  // namespace

// The worker of one connection. Runs on its own thread; reaches the client
// only through posted jobs (guarded by the client's weak self) and through
// the synchronous hand-over that takes queued messages, during which the
// client is alive because it waits for the worker before it goes.
//
// Events are posted in batches (the messages of one read pass, the
// confirmations gathered before the worker next waits), so the owner wakes
// once for several; each message still raises its own event, in order.
class TPipeClient::TWorker {
 public:
  TWorker(TPipeClient& client, int fd)
      : client_(client), self_(client.self_), fd_(fd), pipe_(static_cast<uint32_t>(fd)),
        stopFd_(client.stop_.Fd()), queueEvent_(client.queue_.DataAvailable()) {}

  void Run();

 private:
  template <typename Job>
  void PostToClient(Job job) {
    // The shared pointer holds a TPipeClient*, hence the double dereference. Once the destructor
    // resets self_, lock fails and the job is dropped.
    Dispatcher().Post([self = self_, job = std::move(job)]() mutable {
      if (auto client = self.lock()) job(**client);
    });
  }
  bool StartReading(uint32_t& error);
  bool StartWriting(uint32_t& error, bool& terminate);
  bool ContinueWriting(uint32_t& error);
  void PostSent();
  void PostEnd(bool failed, uint32_t error);

  TPipeClient& client_;
  std::weak_ptr<TPipeClient*> self_;
  const int fd_;
  const uint32_t pipe_;
  const int stopFd_;
  TLocalEvent& queueEvent_;
  TMessageReader reader_;
  TMessageWriter writer_;
  std::deque<uint32_t> writingSizes_;  // of the messages in writer_
  std::vector<uint32_t> sentSizes_;    // written, not yet reported
};

void TPipeClient::TWorker::Run() {
  uint32_t error = 0;
  bool failed = false;
  TPipeWaiter waiter;
  while (true) {
    bool terminate = false;
    if (!StartReading(error) || !StartWriting(error, terminate)) {
      failed = true;
      break;
    }
    if (terminate) break;
    PostSent();
    // The socket is polled for writing only while a write is pending, and the queue event only
    // while none is, because StartWriting takes nothing while the writer is busy.
    const bool writing = writer_.Busy();
    waiter.Clear();
    const size_t stop = waiter.Add(stopFd_);
    const size_t pipe = waiter.Add(fd_, writing);
    if (!writing) waiter.Add(queueEvent_);
    if (const int waitError = waiter.Wait(-1)) {
      error = PipeErrorFromErrno(waitError);
      failed = true;
      break;
    }
    // Stop wins over any other ready event; PostEnd returns the messages that were not yet begun.
    if (waiter.Readable(stop)) break;
    if (writing && waiter.Writable(pipe) && !ContinueWriting(error)) {
      failed = true;
      break;
    }
    // Readable socket or hang-up: the next pass reads; queue event: it writes.
  }
  // Confirmations are posted before the end job, so their taken_ decrements run before WorkerEnded
  // sets taken_ to 0.
  PostSent();
  PostEnd(failed, error);
}

void TPipeClient::TWorker::PostEnd(bool failed, uint32_t error) {
  // A not-connected error ends the connection without OnPipeError; the disconnect event still
  // comes from WorkerEnded.
  if (failed && error != kPipeErrorNotConnected)
    PostToClient([pipe = pipe_, error](TPipeClient& client) {
      if (client.OnPipeError) client.OnPipeError(client, pipe, TPipeContext::Worker, error);
    });
  if (error != kPipeErrorInvalidHandle) CloseLocalPipe(fd_);
  // Messages taken but not begun go back to the head of the queue; the one
  // cut off in the middle is lost.
  std::vector<std::string> unsent;
  for (const auto& message : writer_.TakeUnstarted()) unsent.push_back(*message);
  // This job is posted in every outcome, because Disconnect pumps until it sets workerEnded_.
  PostToClient([pipe = pipe_, unsent = std::move(unsent)](TPipeClient& client) mutable {
    client.WorkerEnded(pipe, std::move(unsent));
  });
}

bool TPipeClient::TWorker::StartReading(uint32_t& error) {
  std::vector<std::string> messages;
  // Only Failed ends the worker; messages read before a failure are still delivered.
  const bool ok = reader_.NextBatch(fd_, messages, error) != TMessageReader::TStatus::Failed;
  if (!messages.empty())
    PostToClient([pipe = pipe_, messages = std::move(messages)](TPipeClient& client) mutable {
      for (std::string& bytes : messages) {
        if (bytes.empty() || !client.OnPipeMessage) continue;
        TMemoryStream stream(std::move(bytes));
        client.OnPipeMessage(client, pipe, stream);
      }
    });
  return ok;
}

bool TPipeClient::TWorker::StartWriting(uint32_t& error, bool& terminate) {
  // A new batch is taken only after the writer has drained the previous one.
  if (writer_.Busy() || !queueEvent_.IsSet()) return true;
  PostSent();
  std::vector<std::unique_ptr<TWriteItem>> items;
  try {
    // This thread blocks until the owner thread has run the lambda, which fills items by
    // reference.
    Dispatcher().Send([&] { items = client_.TakeForWriting(kItemsPerHandOver, kBytesPerHandOver); });
  } catch (...) {
    // If the hand-over throws, the worker ends quietly: terminate breaks the loop with failed
    // false, so no error event is raised.
    terminate = true;
    return true;
  }
  for (auto& item : items) {
    // The sizes are kept beside the writer in the same order, so each finished message can be
    // reported with its own size.
    writingSizes_.push_back(static_cast<uint32_t>(item->Bytes.size()));
    writer_.Push(std::make_shared<const std::string>(std::move(item->Bytes)));
  }
  return items.empty() || ContinueWriting(error);
}

bool TPipeClient::TWorker::ContinueWriting(uint32_t& error) {
  size_t written = 0;
  const auto status = writer_.Flush(fd_, written, error);
  // written counts the whole messages this flush finished; each one moves its size, oldest first,
  // into sentSizes_.
  for (; written > 0; --written) {
    sentSizes_.push_back(writingSizes_.front());
    writingSizes_.pop_front();
  }
  return status != TMessageWriter::TStatus::Failed;
}

void TPipeClient::TWorker::PostSent() {
  if (sentSizes_.empty()) return;
  PostToClient([pipe = pipe_, sizes = std::move(sentSizes_)](TPipeClient& client) {
    for (uint32_t size : sizes) {
      --client.taken_;
      if (client.OnPipeSent) client.OnPipeSent(client, pipe, size);
    }
  });
  sentSizes_.clear();
}

// ---- TPipeClient ---------------------------------------------------------

TPipeClient::TPipeClient() : self_(std::make_shared<TPipeClient*>(this)) {}

TPipeClient::~TPipeClient() {
  // destroying_ is set first so WorkerEnded raises no OnPipeDisconnect during destruction. self_
  // is dropped last so the jobs that Disconnect pumps still reach the client.
  destroying_ = true;
  Disconnect();
  JoinWorker();
  self_.reset();
}

bool TPipeClient::IsLocalServer() const {
  return serverName_.empty() || serverName_ == "." || SameText(serverName_, ComputerName());
}

std::string TPipeClient::PipePath() const {
  return "\\\\" + (IsLocalServer() ? std::string(".") : serverName_) + "\\pipe\\" + pipeName_;
}

void TPipeClient::JoinWorker() {
  if (thread_.joinable()) thread_.join();
  worker_.reset();
}

bool TPipeClient::Connect() {
  if (connected_) return true;
  if (!IsLocalServer()) return false;
  // A worker that ended on its own may still be running its last lines. Assigning a new thread to
  // a joinable std::thread would end the process.
  JoinWorker();
  const int fd = ConnectLocalPipe(pipeName_);
  if (fd < 0) return false;
  stop_.Reset();
  workerEnded_ = false;
  pipe_ = static_cast<uint32_t>(fd);
  connected_ = true;
  worker_ = std::make_unique<TWorker>(*this, fd);
  thread_ = std::thread([worker = worker_.get()] { worker->Run(); });
  return true;
}

void TPipeClient::Disconnect() {
  if (!connected_) return;
  // Pumping lets a worker blocked in the hand-over, and its posted jobs, run; without it,
  // workerEnded_ would never be set.
  stop_.Set();
  while (!workerEnded_) Dispatcher().PumpFor(1);
  JoinWorker();
  connected_ = false;
}

std::vector<std::unique_ptr<TWriteItem>> TPipeClient::TakeForWriting(size_t maxItems, size_t maxBytes) {
  std::vector<std::unique_ptr<TWriteItem>> items;
  size_t bytes = 0;
  // At least one message is always taken, even one above the byte limit. The limit is checked
  // before each take, so 200 KiB already taken plus a 100 KiB message gives 300 KiB.
  while (items.size() < maxItems && (items.empty() || bytes < maxBytes)) {
    std::unique_ptr<TWriteItem> item = queue_.Dequeue();
    if (!item) break;
    bytes += item->Bytes.size();
    items.push_back(std::move(item));
  }
  taken_ += static_cast<int>(items.size());
  return items;
}

void TPipeClient::WorkerEnded(uint32_t pipe, std::vector<std::string> unsent) {
  queue_.PutBack(std::move(unsent));
  // By this point every taken message has been confirmed, returned here or lost mid-write.
  taken_ = 0;
  workerEnded_ = true;
  if (!destroying_ && OnPipeDisconnect) OnPipeDisconnect(*this, pipe);
  pipe_ = kInvalidPipe;
  connected_ = false;
}

bool TPipeClient::Write(const void* buffer, uint32_t size) {
  if (!connected_ || size > kLocalPipeMaxMessage) return false;
  auto item = std::make_unique<TWriteItem>();
  item->Bytes.assign(static_cast<const char*>(buffer), size);
  queue_.Enqueue(std::move(item));
  return true;
}

bool TPipeClient::QueryEndSession() {
  if (!sessionEnding_) {
    Disconnect();
    sessionEnding_ = true;
  }
  return true;
}

void TPipeClient::SetPipeName(const std::string& name) {
  if (connected_) throw EPipeException("Cannot change property when client is connected!");
  if (name.empty() || name.size() > kMaxPipeNameLength || name.find('\\') != std::string::npos)
    throw EPipeException("Invalid pipe name specified!");
  pipeName_ = name;
}

void TPipeClient::SetServerName(const std::string& name) {
  if (connected_) throw EPipeException("Cannot change property when client is connected!");
  serverName_ = name;
}

}  // namespace sp
