/*
 * Tests TPipeWaiter with 150 events, more than one Windows wait call takes, so the later entries
 * fall in further groups. Entries are indexed in the order they were added, which lets Ready map
 * index i back to events_[i].
 */
#include "platform/pipewait.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/localpipe.h"

namespace sp {
namespace {

// More entries than Windows waits on in one call (64), so the waiter's
// groups are crossed; on POSIX poll takes them in one.
constexpr size_t kManyEvents = 150;

class ManyEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < kManyEvents; ++i) events_.push_back(std::make_unique<TLocalEvent>());
    for (const auto& event : events_) waiter_.Add(*event);
  }
  std::vector<size_t> Ready() const {
    std::vector<size_t> ready;
    for (size_t i = 0; i < kManyEvents; ++i)
      if (waiter_.Readable(i)) ready.push_back(i);
    return ready;
  }

  std::vector<std::unique_ptr<TLocalEvent>> events_;
  TPipeWaiter waiter_;
};

TEST_F(ManyEventsTest, TellsExactlyWhichEntriesAreSet) {
  ASSERT_EQ(waiter_.Wait(0), 0);
  EXPECT_EQ(Ready(), std::vector<size_t>{});
  // 63 and 64 lie on either side of the first group's boundary, 149 is the last entry, and the
  // final set spans three groups.
  for (const std::vector<size_t>& set : std::vector<std::vector<size_t>>{{0}, {63}, {64}, {149}, {5, 70, 140}}) {
    for (size_t i : set) events_[i]->Set();
    ASSERT_EQ(waiter_.Wait(5000), 0);
    EXPECT_EQ(Ready(), set);
    // Reset, so the next round sees only its own set.
    for (size_t i : set) events_[i]->Reset();
  }
}

TEST_F(ManyEventsTest, WakesForAnEntryBeyondTheFirstGroupSetMeanwhile) {
  // The setter may run before or during Wait; either way only the last entry, in the last group,
  // must be reported.
  std::thread setter([&] { events_[kManyEvents - 1]->Set(); });
  ASSERT_EQ(waiter_.Wait(-1), 0);
  setter.join();
  EXPECT_EQ(Ready(), std::vector<size_t>{kManyEvents - 1});
}

}  // namespace
}  // namespace sp
