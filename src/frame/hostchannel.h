// The frame's way to the host: the one host connection of
// hostlink/hostconnection.h behind a small interface, so the frame's core
// can be driven by tests without a relay. Owner thread only.
#pragma once

#include <cstdint>
#include <string>

#include "hostlink/clientconnect.h"

namespace sp {

class THostChannel {
 public:
  virtual ~THostChannel() = default;
  // Opens the connection with `onHostCommand` as its host command handler
  // and sets the module key from `modulePath`. False when no connection
  // could be had (the module then runs without one).
  virtual bool Connect(THostCommandHandler onHostCommand, const std::string& modulePath) = 0;
  // Stops handing host commands to the handler given to Connect.
  virtual void Detach() = 0;
  // Sends code, three zero integers, text, window and tag 0. False without
  // a connection.
  virtual bool Send(int32_t code, const std::string& text, int32_t window) = 0;
  // True while the connection exists, is connected and still has messages
  // to write: what a closing window waits for.
  virtual bool WritesPending() = 0;
};

// The channel over ConnectHost, SetModuleKey, SendToHost and HostConnection.
class TPipeHostChannel : public THostChannel {
 public:
  bool Connect(THostCommandHandler onHostCommand, const std::string& modulePath) override;
  void Detach() override;
  bool Send(int32_t code, const std::string& text, int32_t window) override;
  bool WritesPending() override;
};

}  // namespace sp
