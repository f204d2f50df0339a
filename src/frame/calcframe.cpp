/*
 * Keeps the command line and the last order text, and uses them to decide which host commands to
 * act on and what to send back. Start stores the arguments and connects the channel with
 * HandleHostCommand as its handler. Each accepted order-ready command replaces HostText, then runs
 * the virtual ReceiveOrder and, if it is set, AfterReceiveOrder. Every outgoing message goes
 * through SendCode, which addresses the window stored by Start, so before Start every send names
 * window 0. AnnounceClosing polls the channel's pending writes and pumps events in short slices
 * until the queue drains or the time limit passes.
 */
#include "frame/calcframe.h"

#include "hostlink/hostconnection.h"
#include "platform/clock.h"
#include "platform/dispatcher.h"
#include "support/files.h"
#include "support/inifile.h"
#include "support/texttools.h"

namespace sp {

namespace {

// A short slice makes the loop check WritesPending and the deadline often, so the wait ends soon
// after the queue drains.
constexpr int kClosePumpMs = 20;

// The host link's escape of its field separator.
std::string UnescapeSeparators(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    // Each byte 8 becomes two characters, so the result can be longer than the input and the
    // reserve is only a starting size.
    if (c == '\x08') result += "<>";
    else result += c;
  }
  return result;
}

}  // namespace

TCalcFrame::TCalcFrame(TCalcView& view, THostChannel& host) : view_(view), host_(host) {}

// The channel outlives the frame, and its handler lambda captures this, so it has to be detached
// here.
TCalcFrame::~TCalcFrame() { host_.Detach(); }

void TCalcFrame::Start(const TModuleArguments& arguments) {
  arguments_ = arguments;
  host_.Connect([this](const THostCommand& command) { HandleHostCommand(command); }, arguments_.ModulePath);
}

std::string TCalcFrame::HostTextWithBreaks() const { return LinesToText(hostText_.Lines); }

void TCalcFrame::HandleHostCommand(const THostCommand& command) {
  // A command for another window or with another code returns before HostText is touched, so the
  // previous order text stays.
  if (command.Window != arguments_.HostWindow || command.Code != kHostCommandCodeOrderReady) return;
  hostText_.Lines = TextToLines(UnescapeSeparators(command.Text));
  // The mode comes from the command line, not from the message.
  ReceiveOrder(arguments_.HostMode);
  // If a ReceiveOrder override throws, AfterReceiveOrder is skipped, but HostText has already been
  // replaced.
  if (AfterReceiveOrder) AfterReceiveOrder();
}

void TCalcFrame::SendAlive() { SendCode(kHostCommandCodeModuleAlive, {}); }
void TCalcFrame::SendShown() { SendCode(kHostCommandCodeModuleShown, {}); }

void TCalcFrame::ReceiveOrder(int32_t mode) {
  int32_t screen = 0;
  // A missing or non-numeric Screen counts as 0, which skips the move. For example, with
  // StartMonitor 1, Screen=2 moves the window and Screen=1 does not.
  if (!IniTextToInteger(hostText_.ValueOf("Screen"), screen)) screen = 0;
  if (screen > 0 && screen != arguments_.StartMonitor) {
    try {
      view_.PlaceOnGivenMonitor(screen);
    } catch (const std::exception&) {
      // A monitor the machine does not have changes nothing.
    }
  }
}

void TCalcFrame::NotifyHostUpdate() { SendCode(kHostCommandCodeModuleUpdate, HostTextWithBreaks()); }
void TCalcFrame::NotifyHostDone() { SendCode(kHostCommandCodeModuleDone, HostTextWithBreaks()); }

void TCalcFrame::AnnounceClosing() {
  SendCode(kHostCommandCodeModuleClosing, {});
  const uint64_t deadline = TickCount() + kCloseWaitLimitMs;
  // The deadline is checked only between pump slices, so the whole wait can run past
  // kCloseWaitLimitMs by about one slice.
  while (host_.WritesPending() && TickCount() < deadline) {
    view_.SetCaption("ShutDown..");
    PumpMessagesFor(kClosePumpMs);
  }
}

bool TCalcFrame::SendCode(int32_t code, const std::string& text) {
  return host_.Send(code, text, arguments_.HostWindow);
}

}  // namespace sp
