// The import form as the frame sets it up, offscreen and without a relay.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "frame/orderlines.h"
#include "import/ui/importwindow.h"
#include "hostlink/clientconnect.h"
#include "hostlink/hostconnection.h"
#include "platform/dispatcher.h"
#include "support/ui/qtdispatcher.h"
#include "testing/child.h"
#include "testing/guiapp.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

using sp::testing::Child;

// No relay can be reached: a private, empty pipe folder and no relay program.
class FormsTest : public ::testing::Test {
 protected:
  // The scratch path loses its last character before it becomes XDG_RUNTIME_DIR. The relay program
  // is set to a name in that folder that these tests never create, so no relay can be started.
  void SetUp() override {
    std::string folder = runtime_.Path();
    folder.pop_back();
    SetEnvironmentText("XDG_RUNTIME_DIR", folder);
    TPipeClientConnect::SetRelayProgram(runtime_ / "no-relay");
    InstallDispatcher(&dispatcher_);
  }
  // TearDown undoes SetUp in reverse order: it releases the host connection, then removes the
  // dispatcher, then resets the relay program to empty.
  void TearDown() override {
    ReleaseHostConnection();
    InstallDispatcher(nullptr);
    TPipeClientConnect::SetRelayProgram({});
  }

  TScratchFolder runtime_;
  TQtDispatcher dispatcher_;
};

// The form built from window 5 and mode 2 stays on top and has a close button but no minimize or
// maximize button. TimerPipe already runs at 1000 ms after construction, while Timer1 (5000 ms) is
// idle. The session's grid has every order-line column and keeps host window 5.
TEST_F(FormsTest, ImportFormHasTheFramesSettings) {
  TFFunction1 form({5, 2, "/opt/module", -1});
  EXPECT_EQ(form.windowTitle(), QStringLiteral("CalcBasisPipeClass"));
  EXPECT_EQ(form.minimumSize(), QSize(550, 300));
  EXPECT_EQ(form.size(), QSize(789, 355));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(form.font().pointSize(), 9);
  EXPECT_EQ(form.SettingsName(), "DAZIRAZAORT");
  const QTimer* alive = Child<QTimer>(form, "TimerPipe");
  const QTimer* attention = Child<QTimer>(form, "Timer1");
  EXPECT_TRUE(alive->isActive());
  EXPECT_EQ(alive->interval(), 1000);
  EXPECT_FALSE(attention->isActive());
  EXPECT_EQ(attention->interval(), 5000);
  EXPECT_EQ(form.Session().OrderLines().ColCount(), kOrderLineColumnCount);
  EXPECT_EQ(form.Session().HostWindow(), 5);
}

// Without a connection the close step does not wait: the form hides at once, the head is marked
// ClosedWithoutOk and TimerPipe stops. Calling close again still returns true.
TEST_F(FormsTest, ClosingWithoutConnectionEndsAtOnce) {
  TFFunction1 form({5, 2, "", -1});
  form.show();
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.Session().Head().ClosedWithoutOk);
  EXPECT_FALSE(Child<QTimer>(form, "TimerPipe")->isActive());
  EXPECT_TRUE(form.close());  // a second close changes nothing
}

}  // namespace
}  // namespace sp
