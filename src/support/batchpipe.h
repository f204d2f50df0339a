// Work split between two threads: a producer on a thread of its own fills
// batches, the calling thread consumes them in the order they were filled.
//
// RunPiped(slots, produce, consume) runs produce(pipe) on a new thread and
// consume(batch) on the calling thread for each batch passed. The producer
// fills pipe.Filling() and hands it over with pipe.Pass(), which waits while
// `slots` batches are passed and not yet consumed; the batch it fills next is
// one the consumer is done with, left as consume left it (consume empties
// it). When produce returns or throws, the batch it was filling is consumed
// too, so what was produced before a failure is not lost; then its exception
// reaches the caller. When consume throws, the producer's next Pass unwinds
// it, and the consumer's exception reaches the caller. Either way the
// producer's thread has ended when RunPiped returns.
//
// What the producer writes into a batch before passing it is visible to the
// consumer; anything else the two share is theirs to guard.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace sp {

template <typename Batch>
class TBatchPipe {
 public:
  // REQUIRES: slots >= 1.
  explicit TBatchPipe(size_t slots) : batches_(slots + 1) {}
  TBatchPipe(const TBatchPipe&) = delete;
  TBatchPipe& operator=(const TBatchPipe&) = delete;

  // The producer's side.
  Batch& Filling() { return batches_[passed_ % batches_.size()]; }
  void Pass() {
    std::unique_lock lock(mutex_);
    ++passed_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return stopped_ || passed_ - consumed_ < batches_.size(); });
    if (stopped_) throw TStopped();
  }

 private:
  template <typename B, typename Produce, typename Consume>
  friend void RunPiped(size_t slots, Produce&& produce, Consume&& consume);
  struct TStopped {};  // unwinds the producer once the consumer gave up

  // The producer is done; `error` is what ended it, if anything did.
  void Close(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    ++passed_;
    closed_ = true;
    error_ = error;
    changed_.notify_all();
  }
  // The next batch to consume; nullptr once every batch passed was consumed
  // and the producer is done.
  Batch* Next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return consumed_ < passed_ || closed_; });
    return consumed_ < passed_ ? &batches_[consumed_ % batches_.size()] : nullptr;
  }
  void Consumed() {
    std::lock_guard lock(mutex_);
    ++consumed_;
    changed_.notify_all();
  }
  void Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

  std::vector<Batch> batches_;  // a ring: the one filling, and those passed
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t passed_ = 0;
  size_t consumed_ = 0;
  bool closed_ = false;
  bool stopped_ = false;
  std::exception_ptr error_;  // the producer's
};

template <typename Batch, typename Produce, typename Consume>
void RunPiped(size_t slots, Produce&& produce, Consume&& consume) {
  TBatchPipe<Batch> pipe(slots);
  std::thread producer([&] {
    std::exception_ptr error;
    try {
      produce(pipe);
    } catch (const typename TBatchPipe<Batch>::TStopped&) {
    } catch (...) {
      error = std::current_exception();
    }
    pipe.Close(error);
  });
  struct TJoin {
    TBatchPipe<Batch>& pipe;
    std::thread& thread;
    ~TJoin() {
      pipe.Stop();
      thread.join();
    }
  } join{pipe, producer};
  while (Batch* batch = pipe.Next()) {
    consume(*batch);
    pipe.Consumed();
  }
  if (pipe.error_) std::rethrow_exception(pipe.error_);
}

}  // namespace sp
