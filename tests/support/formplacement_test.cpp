/*
 * Checks, on the single offscreen screen, how forms are pushed back inside the available area, how
 * a preferred or given monitor is honoured or ignored, how saved positions round-trip through the
 * user-mode integer store, and how the busy cursor treats repeated and scoped requests. Each test
 * builds bare QWidgets, sets their geometry, calls one placement or persistence function, and
 * compares the resulting position or size with values derived from Screen(). Tests that change
 * global state, such as the preferred monitor or the busy hook, set it back before they return.
 */
#include <QScreen>
#include <thread>
#include <gtest/gtest.h>

#include "testing/guiapp.h"
#include "testing/scratchfolder.h"
#include "support/busyhook.h"
#include "support/settings.h"
#include "support/ui/busycursor.h"
#include "support/ui/formplacement.h"

namespace sp {
namespace {

// The offscreen platform has one screen; the cases of several monitors are
// computed in placement_test.cpp.
QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Expected points come from the available area, where right() is the last pixel column. A 300-wide
// form that must end at the right edge therefore starts at right()+1-300; for an area spanning
// 0..1023 that is 724.
TEST(FormPlacement, KeepsFormsInsideTheScreen) {
  const QRect area = Screen();
  struct Case {
    const char* what;
    QRect form;
    Qt::WindowFlags flags;
    bool force;
    QPoint expected;
  };
  // A frameless form keeps its spot unless force is set. When forced, only x changes, since the
  // expected y stays 5.
  const Case cases[] = {
      {"beyond bottom-right", QRect(area.right() - 10, area.bottom() - 10, 300, 200), Qt::Window, false,
       QPoint(area.right() + 1 - 300, area.bottom() + 1 - 200)},
      {"above and left", QRect(area.left() - 50, area.top() - 40, 300, 200), Qt::Window, false, area.topLeft()},
      {"frameless stays", QRect(area.right() - 10, 5, 300, 200), Qt::FramelessWindowHint, false,
       QPoint(area.right() - 10, 5)},
      {"frameless forced", QRect(area.right() - 10, 5, 300, 200), Qt::FramelessWindowHint, true,
       QPoint(area.right() + 1 - 300, 5)},
  };
  for (const Case& c : cases) {
    QWidget form(nullptr, c.flags);
    form.setGeometry(c.form);
    form.move(c.form.topLeft());
    PlaceFormOnMonitor(&form, c.force);
    EXPECT_EQ(form.pos(), c.expected) << c.what;
  }
}

TEST(FormPlacement, PreferredMonitorThatDoesNotExistFallsBack) {
  // Index 1 asks for a second monitor, which the one-screen offscreen platform does not have. The
  // form must still land wholly inside the primary area, and the test sets -1 again before it
  // ends.
  SetFormMonitor(1);
  QWidget form;
  form.resize(200, 100);
  form.move(-500, -500);
  PlaceFormOnMonitor(&form, false);
  EXPECT_TRUE(Screen().contains(QRect(form.pos(), form.size())));
  SetFormMonitor(-1);
}

// SetCentredOnScreen marks the form, so the first placement centres it. For a 1024x768 area
// starting at the origin, a 200x100 form goes to (412, 334). After that the form is placed where
// it stands, and monitor 7, which does not exist, leaves it untouched.
TEST(FormPlacement, CentredOnceThenPlacedAsItStands) {
  QWidget form;
  form.resize(200, 100);
  SetCentredOnScreen(&form);
  PlaceFormOnGivenMonitor(&form, 0);
  const QRect area = Screen();
  EXPECT_EQ(form.pos(), QPoint((area.left() + area.right() + 1) / 2 - 100, (area.top() + area.bottom() + 1) / 2 - 50));
  form.move(10, 20);
  PlaceFormOnGivenMonitor(&form, 0);
  EXPECT_EQ(form.pos(), QPoint(10, 20));
  PlaceFormOnGivenMonitor(&form, 7);  // no such monitor: nothing happens
  EXPECT_EQ(form.pos(), QPoint(10, 20));
}

// With an empty section name the keys are prefixed with the object name. Width, Height, Left and
// Top are stored together with the extra value as Add0.
TEST(FormPositions, SavedAndRestoredThroughUserMode) {
  TScratchFolder scratch;
  const std::string folder = scratch.Path();
  QWidget saved;
  saved.setObjectName("TFTest");
  saved.setGeometry(40, 30, 320, 240);
  SaveFormPosition(&saved, folder, "", 5, false);
  EXPECT_EQ(ReadUserModeInteger("TFTest.Width", 0, folder), 320);
  EXPECT_EQ(ReadUserModeInteger("TFTest.Height", 0, folder), 240);
  EXPECT_EQ(ReadUserModeInteger("TFTest.Left", 0, folder), 40);
  EXPECT_EQ(ReadUserModeInteger("TFTest.Top", 0, folder), 30);
  EXPECT_EQ(ReadUserModeInteger("TFTest.Add0", 0, folder), 5);

  QWidget restored;
  restored.setObjectName("TFTest");
  restored.resize(100, 100);
  // RestoreFormPosition returns the stored Add0 value of 5, not its -1 argument, and the stored
  // geometry wins over both the 100x100 size and kPlaceCentre.
  EXPECT_EQ(RestoreFormPosition(&restored, folder, "", -1, kPlaceCentre), 5);
  EXPECT_EQ(restored.geometry(), QRect(40, 30, 320, 240));

  // With the last flag set, the stored Left and Top are 90 and 80, 50 more than the form's 40 and
  // 30. An extra value of -1 writes no Add0 key, so the read falls back to -7.
  SaveFormPosition(&saved, folder, "Other", -1, true);
  EXPECT_EQ(ReadUserModeInteger("Other.Left", 0, folder), 90);
  EXPECT_EQ(ReadUserModeInteger("Other.Top", 0, folder), 80);
  EXPECT_EQ(ReadUserModeInteger("Other.Add0", -7, folder), -7);
}

// The fresh scratch folder holds no keys for "Fresh", so the kind alone decides the position and
// the given 12 comes back unchanged. kPlaceSizeOnly keeps the form's own (33, 44), and the unknown
// kind 9 moves it to (0, 0). The centre case here is computed from right+1 and bottom+1 alone,
// unlike the centring test above, which also adds left and top.
TEST(FormPositions, DefaultsByKindAndSizeLimits) {
  TScratchFolder scratch;
  const QRect area = Screen();
  struct Case {
    int kind;
    QPoint expected;
  };
  const Case cases[] = {
      {kPlaceCentre, QPoint((area.right() + 1) / 2 - 100, (area.bottom() + 1) / 2 - 50)},
      {kPlaceTopLeft, area.topLeft()},
      {kPlaceTopRight, QPoint(area.right() + 1 - 200, area.top())},
      {kPlaceBottomRight, QPoint(area.right() + 1 - 200, area.bottom() + 1 - 100)},
      {kPlaceSizeOnly, QPoint(33, 44)},
      {9, QPoint(0, 0)},
  };
  for (const Case& c : cases) {
    QWidget form;
    form.setObjectName("Fresh");
    form.setGeometry(33, 44, 200, 100);
    EXPECT_EQ(RestoreFormPosition(&form, scratch.Path(), "", 12, c.kind), 12);
    EXPECT_EQ(form.pos(), c.expected) << c.kind;
    EXPECT_EQ(form.size(), QSize(200, 100));
  }
  // Stored sizes are clamped to the widget's limits: the width 5000 falls to the maximum of 400,
  // and the height 10 rises to the minimum of 90.
  WriteUserModeInteger("Limited.Width", 5000, scratch.Path());
  WriteUserModeInteger("Limited.Height", 10, scratch.Path());
  QWidget limited;
  limited.setMinimumHeight(90);
  limited.setMaximumWidth(400);
  RestoreFormPosition(&limited, scratch.Path(), "Limited", 0, kPlaceSizeOnly);
  EXPECT_EQ(limited.size(), QSize(400, 90));
}

TEST(BusyCursor, OnAndOffAndScopes) {
  // Reports ArrowCursor when no override cursor is set, so the shape can be compared without a
  // null check.
  auto shape = [] {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
  };
  // Two BusyCursorOn calls followed by a single BusyCursorOff clear the override cursor, so
  // repeated calls do not stack.
  BusyCursorOn();
  BusyCursorOn();
  EXPECT_EQ(shape(), Qt::BusyCursor);
  BusyCursorOff();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // Once the hook is installed, a TBusyScope shows the busy cursor for its lifetime, and the
  // cursor is off again after the scope ends.
  InstallBusyCursorHook();
  {
    TBusyScope scope;
    EXPECT_EQ(shape(), Qt::BusyCursor);
  }
  EXPECT_FALSE(BusyCursorShown());
  BusyCursorOn();
  { TBusyScope scope; }
  EXPECT_TRUE(BusyCursorShown());  // a scope leaves an earlier busy cursor on
  std::thread other([] { BusyCursorOff(); });
  other.join();
  EXPECT_TRUE(BusyCursorShown());  // only the GUI thread changes it
  BusyCursorOff();
  EXPECT_FALSE(BusyCursorShown());
  RemoveBusyCursorHook();
}

}  // namespace
}  // namespace sp
