// How far work is that the user waits for (opening a workbook, the
// transfer), told to whoever shows it without the work knowing about windows.
//
// The work holds a TProgressReport over its total (bytes of a stream, rows of
// the rules) and advances it as it goes; the report calls the sink's Begin at
// once, Advance with strictly increasing values at most every IntervalMs
// milliseconds, on Complete the total, and End when it goes (also when the
// work failed). Pieces of work may nest: every Begin has its End.
//
// A null sink makes the report do nothing. Sink and report belong to the
// thread that does the work; the sink must outlive the report.
#pragma once

#include <cstdint>

namespace sp {

inline constexpr uint64_t kProgressIntervalMs = 50;

class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void Begin() = 0;
  // `done` of `total` units are finished; done <= total.
  virtual void Advance(uint64_t done, uint64_t total) = 0;
  virtual void End() = 0;
  // The least time between two Advance calls of one report.
  virtual uint64_t IntervalMs() const { return kProgressIntervalMs; }
};

class TProgressReport {
 public:
  TProgressReport(IProgress* sink, uint64_t total);
  ~TProgressReport();
  TProgressReport(const TProgressReport&) = delete;
  TProgressReport& operator=(const TProgressReport&) = delete;

  // `done` units are finished (more than the total counts as the total).
  // Passed on only when it is more than was passed before and the sink's
  // interval has gone by; with an interval, the clock is read only once
  // another thousandth of the total is done.
  void Advance(uint64_t done);
  // The work is finished: the total is passed on, unless it already was.
  void Complete();

 private:
  void Pass(uint64_t done, uint64_t now);

  IProgress* sink_;
  uint64_t total_;
  uint64_t passed_ = 0;
  bool anyPassed_ = false;
  uint64_t lastTick_;
  uint64_t clockReadAt_ = 0;  // `done` when Advance last read the clock
};

}  // namespace sp
