#include "support/progress.h"

#include <algorithm>

#include "platform/clock.h"

namespace sp {

TProgressReport::TProgressReport(IProgress* sink, uint64_t total)
    : sink_(sink), total_(total), lastTick_(sink ? TickCount() : 0) {
  if (sink_) sink_->Begin();
}

TProgressReport::~TProgressReport() {
  if (sink_) sink_->End();
}

void TProgressReport::Advance(uint64_t done) {
  if (!sink_) return;
  done = std::min(done, total_);
  if (anyPassed_ && done <= passed_) return;
  const uint64_t interval = sink_->IntervalMs();
  // Reading the clock costs more than a record's work: it is read again only
  // when another thousandth of the total is done, which no bar can show anyway.
  if (interval > 0 && done - clockReadAt_ < total_ / 1024) return;
  clockReadAt_ = done;
  const uint64_t now = TickCount();
  if (now - lastTick_ < interval) return;
  Pass(done, now);
}

void TProgressReport::Complete() {
  if (!sink_ || (anyPassed_ && passed_ == total_)) return;
  Pass(total_, TickCount());
}

void TProgressReport::Pass(uint64_t done, uint64_t now) {
  passed_ = done;
  anyPassed_ = true;
  lastTick_ = now;
  sink_->Advance(done, total_);
}

}  // namespace sp
