// One run of the host stand-in: it places an order for the module and takes
// back what the module wrote, as the host order application does.
//
// The run: build the map from the order file; create the section
// exclusively (0600) and write the map's image into it; publish the host
// window under the class "T_KORVO_Mainform"; connect to the relay through
// the host link (starting it when its pipe is missing) with the module's key
// as address; start the module with its four arguments; wait for 6065 from
// the module (with our window number); answer 6066 (section name, module
// key, window); wait until the module has ended; read the map back. The
// section and the window entry are removed at the end, also when the run
// fails or is interrupted (Ctrl+C, SIGTERM, SIGHUP: platform/signals.h).
//
// RunHostSession installs a TPlainDispatcher on the calling thread for the
// run; REQUIRES: no other dispatcher is installed. Errors of the run become
// the report's exit code and detail; it does not raise.
#pragma once

#include <string>
#include <vector>

#include "host/orderreport.h"

namespace sp {

// Exit codes of orderhost.
inline constexpr int kExitWritten = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitBadOrder = 2;
inline constexpr int kExitClosedWithoutWriting = 3;
inline constexpr int kExitModuleDidNotStart = 4;
inline constexpr int kExitModuleNotShown = 5;
inline constexpr int kExitModuleCrashed = 6;
inline constexpr int kExitHostFailure = 7;
inline constexpr int kExitTimedOut = 8;
// Interrupted: 128 + the signal (130 for Ctrl+C, 143 for SIGTERM, 129 for SIGHUP).

struct THostOptions {
  std::string OrderFile;     // native path
  std::string ModuleProgram;  // native path
  std::string ModuleFolder;   // the module's third argument; its key is our address
  int Window = 0;             // our window number
  std::string WindowArgument;  // the module's first argument
  int Mode = 2;
  int Monitor = -1;
  int CloseAfterMs = -1;  // ask the module to end this long after 6066; -1: never
  std::string CloseWhen;  // ask the module to end once this file exists; empty: never
  std::string RelayProgram;  // started when the pipe is missing; empty: relayhost beside us
  int StartTimeoutMs = 15000;
  int TimeoutMs = -1;  // give up this long after the start; -1: wait for the module
  std::string SectionName;  // empty: a new unique name
  std::string SaveMapsPrefix;  // PREFIX.sent and PREFIX.returned; empty: none
};

TRunReport RunHostSession(const THostOptions& options);

}  // namespace sp
