/*
 * Each channel call goes straight to the process-wide host connection functions. Connect sets the
 * module key even when no connection was had, and Detach only clears the handler of a connection
 * that exists.
 */
#include "frame/hostchannel.h"

#include "hostlink/hostconnection.h"

namespace sp {

bool TPipeHostChannel::Connect(THostCommandHandler onHostCommand, const std::string& modulePath) {
  const bool connected = ConnectHost(std::move(onHostCommand), nullptr);
  SetModuleKey(modulePath);
  return connected;
}

void TPipeHostChannel::Detach() {
  if (TKorvoPipeClientConnect* connection = HostConnection()) connection->OnHostCommand = nullptr;
}

bool TPipeHostChannel::Send(int32_t code, const std::string& text, int32_t window) {
  return SendToHost(code, 0, 0, 0, text, window, 0);
}

bool TPipeHostChannel::WritesPending() {
  TKorvoPipeClientConnect* connection = HostConnection();
  // A connection that has dropped reports nothing pending, even with writes still queued.
  return connection && connection->PipeClient().Connected() && connection->PipeClient().WriteCount() >= 1;
}

}  // namespace sp
