// TWorkProgress: the window's side of the core's progress reports
// (support/progress.h). Work that has run for kShowAfterMs shows the given
// progress bar with how far it is, and the window repaints while it works:
// every report lets the window system's events run except the user's input
// and socket notifiers. Input made meanwhile waits until the work is done;
// a request to close the bar's window waits as well and is made again when
// the work has ended. The bar hides when the outermost piece of work ends.
//
// The clock is injectable for tests (milliseconds, monotonic). The bar and
// its window must outlive this object. GUI thread only.
#pragma once

#include <QObject>
#include <QProgressBar>
#include <cstdint>
#include <functional>

#include "support/progress.h"

namespace sp {

class TWorkProgress : public QObject, public IProgress {
 public:
  using TClock = std::function<uint64_t()>;
  static constexpr uint64_t kShowAfterMs = 500;

  explicit TWorkProgress(QProgressBar* bar, TClock clock = {});
  ~TWorkProgress() override;

  void Begin() override;
  void Advance(uint64_t done, uint64_t total) override;
  void End() override;


 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QProgressBar* bar_;
  TClock clock_;
  int depth_ = 0;
  uint64_t started_ = 0;
  bool closeAsked_ = false;
};

}  // namespace sp
