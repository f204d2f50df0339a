// The window's progress bar driven by a fake slow piece of work on a fake
// clock: hidden in the first half second, then shown with the share done and
// painted while the work still runs; closing waits for the end of the work.
#include "support/ui/workprogress.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "testing/guiapp.h"
#include "testing/paintcounter.h"

namespace sp {
namespace {

class WorkProgressTest : public ::testing::Test {
 protected:
  WorkProgressTest() : bar_(new QProgressBar(&window_)), progress_(bar_, [this] { return now_; }) {
    (new QVBoxLayout(&window_))->addWidget(bar_);
    window_.resize(300, 60);
    window_.show();
    QApplication::processEvents();
    bar_->installEventFilter(&paints_);
  }

  // One step of the fake work: `ms` pass, then it reports.
  void Step(uint64_t ms, uint64_t done, uint64_t total) {
    now_ += ms;
    progress_.Advance(done, total);
  }

  QWidget window_;
  QProgressBar* bar_;
  uint64_t now_ = 1000;
  TWorkProgress progress_;
  sp::testing::TPaintCounter paints_;
};

TEST_F(WorkProgressTest, ShowsAfterHalfASecondAndPaintsWhileWorking) {
  EXPECT_FALSE(bar_->isVisible());
  progress_.Begin();
  for (uint64_t step = 1; step <= 9; ++step) {
    Step(50, step, 40);
    EXPECT_FALSE(bar_->isVisible()) << step;
  }
  Step(50, 10, 40);  // 500 ms
  EXPECT_TRUE(bar_->isVisible());
  EXPECT_EQ(bar_->value(), bar_->maximum() / 4);
  const int paintsBefore = paints_.paints;
  Step(50, 20, 40);
  EXPECT_EQ(bar_->value(), bar_->maximum() / 2);
  EXPECT_GT(paints_.paints, paintsBefore);
  progress_.End();
  EXPECT_FALSE(bar_->isVisible());
}

TEST_F(WorkProgressTest, NestedWorkEndsWithTheOutermostAndQuickWorkShowsNothing) {
  progress_.Begin();
  progress_.Begin();
  Step(600, 1, 2);
  progress_.End();
  EXPECT_TRUE(bar_->isVisible());
  progress_.End();
  EXPECT_FALSE(bar_->isVisible());

  progress_.Begin();
  Step(100, 2, 2);
  progress_.End();
  EXPECT_FALSE(bar_->isVisible());
}

TEST_F(WorkProgressTest, ClosingWaitsForTheEndOfTheWork) {
  progress_.Begin();
  Step(600, 1, 2);
  window_.close();
  EXPECT_TRUE(window_.isVisible());
  progress_.End();
  EXPECT_TRUE(window_.isVisible());
  QApplication::processEvents();
  EXPECT_FALSE(window_.isVisible());
}

}  // namespace
}  // namespace sp
