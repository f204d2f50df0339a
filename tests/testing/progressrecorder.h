// A progress sink that keeps every call, for tests of work that reports its
// progress. IntervalMs is the test's: 0 asks for every report.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/progress.h"

namespace sp::testing {

class TProgressRecorder : public IProgress {
 public:
  explicit TProgressRecorder(uint64_t intervalMs = 0) : intervalMs_(intervalMs) {}

  void Begin() override { calls += "B"; }
  void Advance(uint64_t done, uint64_t total) override {
    calls += "A";
    reports.emplace_back(done, total);
  }
  void End() override { calls += "E"; }
  uint64_t IntervalMs() const override { return intervalMs_; }

  // Every report's total is `total`, done rises strictly and ends at it.
  void ExpectRisingTo(uint64_t total) const {
    ASSERT_FALSE(reports.empty());
    for (size_t i = 0; i < reports.size(); ++i) {
      EXPECT_EQ(reports[i].second, total) << "report " << i;
      if (i > 0) {
        EXPECT_GT(reports[i].first, reports[i - 1].first) << "report " << i;
      }
    }
    EXPECT_EQ(reports.back().first, total);
  }

  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

  std::string calls;  // "B", "A", "E" in order
  std::vector<std::pair<uint64_t, uint64_t>> reports;

 private:
  uint64_t intervalMs_;
};

}  // namespace sp::testing
