/*
 * Pieces both platforms share: mapping errno to the pipe error codes, batch reading over Next, and
 * dropping unstarted writes.
 */
#include "platform/localpipe.h"

#include <cerrno>

// What the pipe layers of both systems share.
namespace sp {

uint32_t PipeErrorFromErrno(int error) {
  switch (error) {
    case EPIPE:
    case ECONNRESET:
      return kPipeErrorBrokenPipe;
    case ENOTCONN:
      return kPipeErrorNotConnected;
    case EBADF:
      return kPipeErrorInvalidHandle;
    case ENOMEM:
    case ENOBUFS:
      return kPipeErrorNotEnoughMemory;
    default:
      // An unmapped errno keeps its number under the bit: errno 5 becomes 0x20000005.
      return kPipeErrorErrnoBit | static_cast<uint32_t>(error);
  }
}

TMessageReader::TStatus TMessageReader::NextBatch(int fd, std::vector<std::string>& messages, uint32_t& error,
                                                  size_t limit) {
  // A limit of 0 reads nothing and still returns Message.
  for (size_t n = 0; n < limit; ++n) {
    std::string message;
    const TStatus status = Next(fd, message, error);
    if (status != TStatus::Message) return status;
    messages.push_back(std::move(message));
  }
  return TStatus::Message;
}

std::vector<TMessageWriter::TMessage> TMessageWriter::TakeUnstarted() {
  std::vector<TMessage> unstarted;
  // offset_ is above 0 while the front message is partly sent, so that message is skipped and
  // dropped. Resetting the counters makes the next Flush start with a new message.
  for (size_t i = offset_ > 0 ? 1 : 0; i < queue_.size(); ++i) unstarted.push_back(std::move(queue_[i].message));
  queue_.clear();
  offset_ = 0;
  queuedBytes_ = 0;
  return unstarted;
}

}  // namespace sp
