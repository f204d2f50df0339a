// TCalcFrame: the window-free part of the frame form TCustomCalc, from which
// every calculation module's form derives. It holds the command line, the
// host text of the last order-ready message and the host window, talks to
// the host through a THostChannel and to its window through a TCalcView,
// and makes the frame's decisions: which host commands count, what is sent
// when, how the close step waits.
//
// Host codes: 6065 on show, 6066 received, 6067 done, 6068 alive, 6069
// update, 6070 closing; every message names HostWindow.
//
// The form owns its frame core; view and channel must outlive it. The
// destructor detaches the host command handler. Owner thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frame/calcview.h"
#include "frame/commandline.h"
#include "frame/hostchannel.h"
#include "hostlink/hostmessage.h"
#include "support/stringlistex.h"

namespace sp {

class TCalcFrame {
 public:
  // The most the close step waits for the link to write its queue.
  static constexpr int kCloseWaitLimitMs = 5000;

  TCalcFrame(TCalcView& view, THostChannel& host);
  virtual ~TCalcFrame();
  TCalcFrame(const TCalcFrame&) = delete;
  TCalcFrame& operator=(const TCalcFrame&) = delete;

  // The creation steps that need no window: takes the command line and
  // opens the host connection with HandleHostCommand as its handler.
  void Start(const TModuleArguments& arguments);

  int32_t HostWindow() const { return arguments_.HostWindow; }
  int32_t HostMode() const { return arguments_.HostMode; }
  const std::string& ModulePath() const { return arguments_.ModulePath; }
  int32_t StartMonitor() const { return arguments_.StartMonitor; }
  // The text of the last order-ready message, one line per entry.
  const TStringListEx& HostText() const { return hostText_; }
  // The lines of HostText, each followed by CR LF.
  std::string HostTextWithBreaks() const;

  // The host command handler: a 6066 naming HostWindow sets HostText (byte
  // 8 standing for "<>") and runs ReceiveOrder(HostMode), then
  // AfterReceiveOrder when it returned; all else is ignored.
  void HandleHostCommand(const THostCommand& command);
  std::function<void()> AfterReceiveOrder;

  // TimerPipe: 6068. FormShow: 6065.
  void SendAlive();
  void SendShown();

  // The frame's part: moves the window to the monitor named "Screen" in the
  // host text when that is above 0 and not StartMonitor.
  virtual void ReceiveOrder(int32_t mode);
  virtual void NotifyHostUpdate();  // 6069 with the host text
  virtual void NotifyHostDone();    // 6067 with the host text

  // The frame's close step: 6070, then, while the link still has messages to
  // write, the caption "ShutDown.." and the event loop runs. Ends as soon as
  // the link has written them or is gone, at the latest after
  // kCloseWaitLimitMs.
  void AnnounceClosing();

 protected:
  TCalcView& View() { return view_; }
  THostChannel& Host() { return host_; }

 private:
  bool SendCode(int32_t code, const std::string& text);

  TCalcView& view_;
  THostChannel& host_;
  TModuleArguments arguments_;
  TStringListEx hostText_;
};

}  // namespace sp
