// Stand-ins for the frame core's window and host link: they record what the
// core shows, sends and asks of its window, so tests and fuzz targets drive
// TCalcFrame and TOrderSession without Qt or a relay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/calcview.h"
#include "frame/hostchannel.h"

namespace sp::testing {

class TRecordingView : public TCalcView {
 public:
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  void ShowFailure(const std::string& sentence, const std::string& detail) override {
    Failures.push_back({sentence, detail});
  }
  void PostClose() override { ++CloseRequests; }
  void SetCaption(const std::string& caption) override { Captions.push_back(caption); }
  void PlaceOnMonitor(int32_t monitor) override {
    if (OnPlace) OnPlace(monitor);
    ForcedMonitors.push_back(monitor);
  }
  void PlaceOnGivenMonitor(int32_t monitor) override {
    if (OnPlace) OnPlace(monitor);
    GivenMonitors.push_back(monitor);
  }

  std::vector<std::string> Messages;
  std::vector<std::pair<std::string, std::string>> Failures;  // sentence, detail
  int CloseRequests = 0;
  std::vector<std::string> Captions;
  std::vector<int32_t> ForcedMonitors;
  std::vector<int32_t> GivenMonitors;
  std::function<void(int32_t)> OnPlace;  // may raise, as a failing placement would
};

struct TSentCode {
  int32_t Code;
  std::string Text;
  int32_t Window;
  bool operator==(const TSentCode&) const = default;
};

class TRecordingChannel : public THostChannel {
 public:
  bool Connect(THostCommandHandler onHostCommand, const std::string& modulePath) override {
    Handler = std::move(onHostCommand);
    ModulePath = modulePath;
    return Connected;
  }
  void Detach() override { Handler = nullptr; }
  bool Send(int32_t code, const std::string& text, int32_t window) override {
    if (Connected) Sent.push_back({code, text, window});
    return Connected;
  }
  // Counts down PendingPolls: pending while above 0.
  bool WritesPending() override { return PendingPolls > 0 && PendingPolls-- > 0; }

  bool Connected = true;
  int PendingPolls = 0;
  THostCommandHandler Handler;
  std::string ModulePath;
  std::vector<TSentCode> Sent;
};

}  // namespace sp::testing
