// The frame core: command line, host commands, the codes sent and the close
// step, driven through the recording view and channel.
#include "frame/calcframe.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/commandline.h"
#include "testing/calcrecorder.h"

namespace sp {
namespace {

using sp::testing::TRecordingChannel;
using sp::testing::TRecordingView;
using sp::testing::TSentCode;

// Each case passes the parameter list to ParseModuleArguments with a lookup that counts its calls
// and returns 77. No parameters, "INSTALL", "0" and the out-of-int32 "99999999999" all fall back
// to that lookup. A mode of "x" keeps mode 2, and a monitor of "y" keeps -1.
TEST(ModuleArguments, ConversionsAndDefaults) {
  const struct {
    std::vector<std::string> parameters;
    int32_t window, mode;
    std::string path;
    int32_t monitor;
  } cases[] = {
      {{}, 77, 2, "", -1},
      {{"INSTALL"}, 77, 2, "", -1},
      {{"0", "5", "C:\\Module", "1"}, 77, 5, "C:\\Module", 1},
      {{"1234", "x", "/opt/m", "y"}, 1234, 2, "/opt/m", -1},
      {{"-5", "", "", "2"}, -5, 2, "", 2},
      {{"99999999999"}, 77, 2, "", -1},
  };
  for (const auto& c : cases) {
    int lookups = 0;
    const TModuleArguments a = ParseModuleArguments(c.parameters, [&] { ++lookups; return 77; });
    SCOPED_TRACE(c.parameters.empty() ? "(none)" : c.parameters[0]);
    EXPECT_EQ(a.HostWindow, c.window);
    // The lookup runs exactly once when the window falls back and never when a usable number is
    // given, so a parser that always called it would fail here.
    EXPECT_EQ(lookups, c.window == 77 ? 1 : 0);
    EXPECT_EQ(a.HostMode, c.mode);
    EXPECT_EQ(a.ModulePath, c.path);
    EXPECT_EQ(a.StartMonitor, c.monitor);
  }
}

// TOrderCounter lets the base class handle each order first and then records the mode. Tests can
// then count how many host commands actually reached ReceiveOrder.
class TOrderCounter : public TCalcFrame {
 public:
  using TCalcFrame::TCalcFrame;
  void ReceiveOrder(int32_t mode) override {
    TCalcFrame::ReceiveOrder(mode);
    modes.push_back(mode);
  }
  std::vector<int32_t> modes;
};

class CalcFrameTest : public ::testing::Test {
 protected:
  // The frame must register a handler on the channel and pass it the module path during Start;
  // otherwise Deliver would have nothing to call.
  void Start(int32_t window, int32_t mode = 2, int32_t monitor = -1) {
    frame.Start({window, mode, "/opt/module", monitor});
    ASSERT_TRUE(channel.Handler);
    EXPECT_EQ(channel.ModulePath, "/opt/module");
  }
  // Deliver builds the command the channel would receive from the host and calls the registered
  // handler directly.
  void Deliver(int32_t code, const std::string& text, int32_t window) {
    THostCommand command;
    command.Code = code;
    command.Text = text;
    command.Window = window;
    channel.Handler(command);
  }

  TRecordingView view;
  TRecordingChannel channel;
  // frame is declared after view and channel because it holds references to them, and members are
  // built in declaration order.
  TOrderCounter frame{view, channel};
};

// Only code 6066 from the host window 4711 reaches ReceiveOrder; another window or codes 6065 and
// 6067 are dropped. The text is split at CR LF and at a lone LF, and the byte 0x08 is stored as
// "<>". HostTextWithBreaks puts CR LF after every line, including the last.
TEST_F(CalcFrameTest, OnlyOrderReadyForTheHostWindowCounts) {
  Start(4711, 3);
  Deliver(6066, "Local\\Other", 4712);
  Deliver(6065, "Local\\Other", 4711);
  Deliver(6067, "Local\\Other", 4711);
  EXPECT_TRUE(frame.modes.empty());
  Deliver(6066, "Local\\Order\x08x\r\nScreen=0\nLast", 4711);
  EXPECT_EQ(frame.modes, std::vector<int32_t>{3});
  EXPECT_EQ(frame.HostText().Lines, (std::vector<std::string>{"Local\\Order<>x", "Screen=0", "Last"}));
  EXPECT_EQ(frame.HostTextWithBreaks(), "Local\\Order<>x\r\nScreen=0\r\nLast\r\n");
}

// With host window 0, only commands that carry window 0 are accepted, so "a" from window 5 is
// ignored.
TEST_F(CalcFrameTest, WithoutHostWindowOnlyWindowZeroCounts) {
  Start(0);
  Deliver(6066, "a", 5);
  Deliver(6066, "b", 0);
  EXPECT_EQ(frame.modes.size(), 1u);
  EXPECT_EQ(frame.HostText().Lines, std::vector<std::string>{"b"});
}

// A "Screen=" line moves the window only when its value is a positive number that differs from the
// start monitor. The key matches regardless of case ("screen=1"). Values 0, -3 and "zwei" cause no
// move.
TEST_F(CalcFrameTest, ScreenOfTheHostTextMovesTheWindowUnlessAlreadyThere) {
  const struct {
    int32_t startMonitor;
    std::string text;
    std::vector<int32_t> moves;
  } cases[] = {
      {-1, "S\r\nScreen=2", {2}}, {2, "S\r\nScreen=2", {}}, {-1, "S\r\nscreen=1", {1}},
      {-1, "S\r\nScreen=0", {}},  {-1, "S\r\nScreen=-3", {}}, {-1, "S\r\nScreen=zwei", {}},
  };
  for (const auto& c : cases) {
    TRecordingView v;
    TRecordingChannel ch;
    TCalcFrame f(v, ch);
    f.Start({9, 2, "", c.startMonitor});
    THostCommand command;
    command.Code = 6066;
    command.Text = c.text;
    command.Window = 9;
    ch.Handler(command);
    EXPECT_EQ(v.GivenMonitors, c.moves) << c.text;
  }
  // When placing throws, the exception is swallowed and the order is still counted once.
  view.OnPlace = [](int32_t) { throw std::runtime_error("no such monitor"); };
  Start(9);
  Deliver(6066, "S\r\nScreen=7", 9);  // the failure is ignored
  EXPECT_EQ(frame.modes.size(), 1u);
}

// Every code carries the host window 31. Codes 6069 and 6067 also carry the host text with a CR LF
// after each line; 6065 and 6068 carry an empty text.
TEST_F(CalcFrameTest, CodesNameTheHostWindow) {
  Start(31);
  Deliver(6066, "Section\r\nA=1", 31);
  frame.SendShown();
  frame.SendAlive();
  frame.NotifyHostUpdate();
  frame.NotifyHostDone();
  EXPECT_EQ(channel.Sent, (std::vector<TSentCode>{{6065, "", 31},
                                                  {6068, "", 31},
                                                  {6069, "Section\r\nA=1\r\n", 31},
                                                  {6067, "Section\r\nA=1\r\n", 31}}));
}

// With three pending polls, AnnounceClosing sends 6070 once. It then sets the caption "ShutDown.."
// on each poll while the channel still reports writing: three times here, until PendingPolls
// reaches zero.
TEST_F(CalcFrameTest, CloseStepWaitsWhileTheLinkWritesAndEndsWhenItIsDone) {
  Start(1);
  channel.PendingPolls = 3;
  frame.AnnounceClosing();
  EXPECT_EQ(channel.Sent, (std::vector<TSentCode>{{6070, "", 1}}));
  EXPECT_EQ(view.Captions, (std::vector<std::string>(3, "ShutDown..")));
  EXPECT_EQ(channel.PendingPolls, 0);
}

// While the channel reports no connection, no code goes out, and the close step neither polls nor
// sets a caption.
TEST_F(CalcFrameTest, WithoutConnectionNothingIsSentAndCloseDoesNotWait) {
  channel.Connected = false;
  Start(1);
  frame.SendShown();
  frame.AnnounceClosing();
  EXPECT_TRUE(channel.Sent.empty());
  EXPECT_TRUE(view.Captions.empty());
}

// Destroying the frame clears the handler it registered, so the channel can no longer call into
// the destroyed object.
TEST_F(CalcFrameTest, DestroyedFrameNoLongerReceives) {
  auto other = std::make_unique<TCalcFrame>(view, channel);
  other->Start({1, 2, "", -1});
  ASSERT_TRUE(channel.Handler);
  other.reset();
  EXPECT_FALSE(channel.Handler);
}

}  // namespace
}  // namespace sp
