/*
 * Drives a progress bar from nested Begin/Advance/End calls. depth_ counts open pieces of work,
 * and the first Begin stamps the start time. Advance updates and shows the bar only after
 * kShowAfterMs and runs non-input events. The last End hides the bar and repeats any close request
 * the event filter held back.
 */
#include "support/ui/workprogress.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/clock.h"

namespace sp {

namespace {

// QProgressBar counts in int; totals of bytes need not fit.
constexpr int kBarSteps = 1000;

}  // namespace

TWorkProgress::TWorkProgress(QProgressBar* bar, TClock clock) : bar_(bar), clock_(std::move(clock)) {
  if (!clock_) clock_ = TickCount;
  bar_->setRange(0, kBarSteps);
  bar_->setTextVisible(false);
  bar_->hide();
  bar_->window()->installEventFilter(this);
}

TWorkProgress::~TWorkProgress() { bar_->window()->removeEventFilter(this); }

void TWorkProgress::Begin() {
  if (depth_++ == 0) started_ = clock_();
}

void TWorkProgress::Advance(uint64_t done, uint64_t total) {
  if (depth_ == 0 || clock_() - started_ < kShowAfterMs) return;
  // A total of 0 counts as complete; done 3 of total 4 gives 750 of the 1000 steps.
  const double part = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  bar_->setValue(static_cast<int>(part * kBarSteps));
  bar_->show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void TWorkProgress::End() {
  if (depth_ == 0 || --depth_ > 0) return;
  bar_->hide();
  bar_->reset();
  if (closeAsked_) {
    closeAsked_ = false;
    QMetaObject::invokeMethod(bar_->window(), &QWidget::close, Qt::QueuedConnection);
  }
}

bool TWorkProgress::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Close || depth_ == 0) return false;
  closeAsked_ = true;
  event->ignore();
  return true;
}

}  // namespace sp
