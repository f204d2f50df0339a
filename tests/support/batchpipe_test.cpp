// RunPiped: batches reach the consumer in order, the producer stays at most
// `slots` batches ahead, and a failure on either side ends both threads with
// nothing produced before it lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <vector>

#include "support/batchpipe.h"

namespace sp {
namespace {

using TBatch = std::vector<int>;

// Produces the numbers from 0 to count - 1, perBatch to a batch, then throws
// `failure` unless it is empty. `ahead` counts the full batches passed and
// not yet taken by Consume, `most` is the most there were.
struct TNumbers {
  int count;
  size_t perBatch;
  const char* failure = "";
  int produced = 0;
  std::atomic<int> ahead = 0;
  int most = 0;

  void operator()(TBatchPipe<TBatch>& pipe) {
    for (; produced < count; ++produced) {
      pipe.Filling().push_back(produced);
      if (pipe.Filling().size() == perBatch) {
        most = std::max(most, ++ahead);
        pipe.Pass();
      }
    }
    if (*failure) throw std::runtime_error(failure);
  }

  void Consume(TBatch& batch, std::vector<int>& seen) {
    if (batch.size() == perBatch) --ahead;
    seen.insert(seen.end(), batch.begin(), batch.end());
    batch.clear();
  }
};

TEST(BatchPipe, BatchesArriveInOrderAndTheProducerStaysBoundedAhead) {
  for (const size_t slots : {1, 3}) {
    TNumbers numbers{.count = 10'007, .perBatch = 10};
    std::vector<int> seen;
    RunPiped<TBatch>(slots, numbers, [&](TBatch& batch) { numbers.Consume(batch, seen); });
    ASSERT_EQ(seen.size(), 10'007u) << "the last, partial batch is consumed too";
    for (int n = 0; n < 10'007; ++n) ASSERT_EQ(seen[n], n);
    EXPECT_LE(numbers.most, static_cast<int>(slots) + 1);
  }
}

TEST(BatchPipe, AProducerFailureComesAfterEverythingItProduced) {
  TNumbers numbers{.count = 95, .perBatch = 10, .failure = "too many rows"};
  std::vector<int> seen;
  try {
    RunPiped<TBatch>(2, numbers, [&](TBatch& batch) { numbers.Consume(batch, seen); });
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "too many rows");
  }
  EXPECT_EQ(seen.size(), 95u);
}

TEST(BatchPipe, AConsumerFailureStopsTheProducer) {
  TNumbers numbers{.count = 1'000'000, .perBatch = 10};
  int batches = 0;
  const auto consume = [&](TBatch& batch) {
    if (++batches == 3) throw std::logic_error("the store is full");
    batch.clear();
  };
  EXPECT_THROW(RunPiped<TBatch>(2, numbers, consume), std::logic_error);
  // The producer's thread has ended: it stopped at its next hand-over.
  EXPECT_LE(numbers.produced, 10 * (3 + 2 + 1));
}

}  // namespace
}  // namespace sp
