/*
 * Drives one host run as a fixed chain of steps on the calling thread. The order file becomes a
 * map image written into a newly created shared section, the host window is published and the
 * relay connected, and the module process is started. The session then waits for the module's
 * shown command, sends order-ready, waits for the process to end and reads the section back into
 * the report. A failing step throws TRunFailure, which Run turns into the report's exit code,
 * status and detail, skipping the later steps. Commands reach OnCommand while the installed
 * dispatcher pumps; the flags set along the way tell the destructor what to undo.
 */
#include "host/hostsession.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "datamap/memorymappedstream.h"
#include "datamap/ordermap.h"
#include "host/ordermapbuild.h"
#include "hostlink/hostconnection.h"
#include "platform/clock.h"
#include "platform/dispatcher.h"
#include "platform/filesys.h"
#include "platform/process.h"
#include "platform/sharedsection.h"
#include "platform/signals.h"
#include "platform/windowclass.h"
#include "support/text1252.h"

namespace sp {

namespace {

// Waits are cut into slices, so a termination request is seen soon.
constexpr int kPumpSliceMs = 50;
// After SIGTERM the module gets this long to close before it is killed.
constexpr int kGraceMs = 5000;
// After the module's end, its last messages may still be on their way.
constexpr int kLastMessagesMs = 1000;

// Carries the report's exit code, status word and detail out of any step; Run catches it and
// copies it into the report.
class TRunFailure {
 public:
  TRunFailure(int exitCode, std::string status, std::string detail)
      : exitCode(exitCode), status(std::move(status)), detail(std::move(detail)) {}
  int exitCode;
  std::string status;
  std::string detail;
};

// Process id and tick count keep names apart across processes; the static counter keeps two
// sessions of one process apart even within the same tick.
std::string UniqueSectionName() {
  static int counter = 0;
  return "Local\\orderhost-" + std::to_string(ProcessId()) + "-" + std::to_string(TickCount()) + "-" +
         std::to_string(++counter);
}

// Always copies the full kOrderMapSize bytes from offset 0; the position is reset because earlier
// writes through the stream may have left it anywhere.
std::string SectionBytes(TStream& section) {
  std::string bytes(static_cast<size_t>(kOrderMapSize), '\0');
  section.SetPosition(0);
  section.ReadBuffer(bytes.data(), kOrderMapSize);
  return bytes;
}

// A nonzero result of ReplaceFileContent is an errno value and becomes a host failure.
void SaveMap(const std::string& path, const std::string& bytes) {
  if (const int error = ReplaceFileContent(path, bytes))
    throw TRunFailure(kExitHostFailure, "host-failure", "cannot write " + path + ": " + std::strerror(error));
}

class THostSession {
 public:
  // The dispatcher stays installed for the session's lifetime and is removed in the destructor.
  explicit THostSession(const THostOptions& options) : options_(options) { InstallDispatcher(&dispatcher_); }
  ~THostSession();
  TRunReport Run();

 private:
  void PlaceOrder();
  void Connect();
  void StartModule();
  void AwaitShown();
  void AwaitEnd();
  void ReadBack(TRunReport& report);
  void OnCommand(const THostCommand& command);
  // Pumps until `done` holds or `ms` passed (-1: no limit); a termination
  // request ends the wait with TRunFailure after the module was stopped.
  bool PumpUntil(const std::function<bool()>& done, int ms);
  bool ModuleEnded();
  void StopModule();

  // Held by reference, so the options must outlive the session.
  const THostOptions& options_;
  TTerminationSignals signals_;
  TPlainDispatcher dispatcher_;
  // The head records of the order file, kept so ReadBack can read the returned order against them.
  std::vector<TOrderRecord> head_;
  TSharedSection section_;
  std::string sectionName_;
  std::unique_ptr<TMemoryMappedFileStream> stream_;
  // The section bytes right after the order was written; ReadBack compares the returned bytes with
  // them to set SectionChanged.
  std::string sentImage_;
  // published_ and connected_ are set only on success, so the destructor undoes only what was
  // done.
  bool published_ = false;
  bool connected_ = false;
  // Process handle from StartProcess; 0 means no module was started.
  int module_ = 0;
  // Latches once the process is seen to end; moduleStatus_ then holds its status.
  bool moduleEnded_ = false;
  int moduleStatus_ = 0;
  bool shown_ = false;
  // AwaitEnd's close check asks the module to end only while this is unset, so its own request is
  // sent at most once.
  bool askedToEnd_ = false;
  bool timedOut_ = false;
  // Set when the session is built, so TimeoutMs counts from before the order is placed, not from
  // the module's start.
  uint64_t started_ = TickCount();
  // Command codes addressed to our window in arrival order, without the alive pings.
  std::vector<int> messages_;
};

// The mapped stream is dropped before the section is closed, and pending dispatcher work runs
// before the dispatcher is uninstalled.
THostSession::~THostSession() {
  if (module_ && !moduleEnded_) StopModule();
  if (connected_) ReleaseHostConnection();
  if (published_) WithdrawWindowClass(kHostMainWindowClass);
  stream_.reset();
  section_.Close();
  dispatcher_.RunPending();
  InstallDispatcher(nullptr);
}

// Messages are copied into the report after a failure too, so a failed run still shows what the
// module sent.
TRunReport THostSession::Run() {
  TRunReport report;
  try {
    PlaceOrder();
    Connect();
    StartModule();
    AwaitShown();
    AwaitEnd();
    ReadBack(report);
  } catch (const TRunFailure& failure) {
    report.ExitCode = failure.exitCode;
    report.Status = failure.status;
    report.Detail = failure.detail;
  }
  report.ModuleMessages = messages_;
  return report;
}

// A map too large for the section is blamed on the order and any other stream error on the host;
// the EOrderMapError handler comes first because handlers are tried in order.
void THostSession::PlaceOrder() {
  TMemTable map;
  DefineOrderMapFields(map);
  try {
    const TOrderFile file = ReadOrderFile(options_.OrderFile);
    head_ = file.Head;
    BuildOrderMap(file, map);
  } catch (const EOrderFileError& error) {
    throw TRunFailure(kExitBadOrder, "bad-order-file", error.Message());
  }
  // An empty SectionName in the options picks a fresh unique name.
  sectionName_ = options_.SectionName.empty() ? UniqueSectionName() : options_.SectionName;
  if (const int error = section_.Create(sectionName_, kOrderMapSize))
    throw TRunFailure(kExitHostFailure, "host-failure",
                      "cannot create the section " + sectionName_ + ": " + std::strerror(error));
  try {
    stream_ = std::make_unique<TMemoryMappedFileStream>(sectionName_, kOrderMapSize,
                                                        TMemoryMappedFileStream::fmOpenReadWrite);
    WriteOrderMapImage(map, *stream_);
  } catch (const EOrderMapError& error) {
    throw TRunFailure(kExitBadOrder, "bad-order-file", "the order's map does not fit the section: " + error.Message());
  } catch (const Exception& error) {
    throw TRunFailure(kExitHostFailure, "host-failure", error.Message());
  }
  sentImage_ = SectionBytes(*stream_);
  if (!options_.SaveMapsPrefix.empty()) SaveMap(options_.SaveMapsPrefix + ".sent", sentImage_);
}

// The relay program is set before ConnectHost, which starts it when its pipe is missing.
void THostSession::Connect() {
  if (!options_.RelayProgram.empty()) TPipeClientConnect::SetRelayProgram(options_.RelayProgram);
  published_ = PublishWindowClass(kHostMainWindowClass, options_.Window);
  if (!published_) throw TRunFailure(kExitHostFailure, "host-failure", "cannot publish the host window");
  connected_ = ConnectHost([this](const THostCommand& command) { OnCommand(command); });
  if (!connected_) throw TRunFailure(kExitHostFailure, "host-failure", "the relay cannot be reached");
  SetModuleKey(Utf8ToAnsi(options_.ModuleFolder));
}

// Commands for other windows are dropped and alive pings go unrecorded; the shown code also sets
// shown_, which AwaitShown waits on.
void THostSession::OnCommand(const THostCommand& command) {
  if (command.Window != options_.Window) return;
  if (command.Code == kHostCommandCodeModuleAlive) return;
  messages_.push_back(command.Code);
  if (command.Code == kHostCommandCodeModuleShown) shown_ = true;
}

// The module gets four arguments in this order: window argument, mode, module folder, monitor; 0
// from StartProcess counts as a failed start.
void THostSession::StartModule() {
  module_ = StartProcess(options_.ModuleProgram,
                         {options_.WindowArgument, std::to_string(options_.Mode), options_.ModuleFolder,
                          std::to_string(options_.Monitor)});
  if (!module_) throw TRunFailure(kExitModuleDidNotStart, "module-did-not-start", "cannot start " + options_.ModuleProgram);
}

// Once the process has ended it is not queried again, so the first status seen stays.
bool THostSession::ModuleEnded() {
  if (!moduleEnded_ && module_) moduleEnded_ = ProcessEnded(module_, moduleStatus_);
  return moduleEnded_;
}

// During the grace period of kGraceMs (5 s) the dispatcher keeps pumping in 10 ms slices, so
// commands still arrive; a module still running after that is killed, and its status is taken from
// WaitProcess.
void THostSession::StopModule() {
  askedToEnd_ = true;
  AskProcessToEnd(module_);
  const uint64_t start = TickCount();
  while (!ModuleEnded() && TickCount() - start < kGraceMs) dispatcher_.PumpFor(10);
  if (!ModuleEnded()) {
    KillProcess(module_);
    moduleStatus_ = WaitProcess(module_);
    moduleEnded_ = true;
  }
}

// A termination request is checked before each slice, and no slice is longer than the time left:
// with ms = 120 the slices are at most 50, 50 and 20 ms. A negative ms waits in 50 ms slices
// without limit. The method returns false only on timeout; a signal stops the module and throws
// with exit code 128 plus the signal.
bool THostSession::PumpUntil(const std::function<bool()>& done, int ms) {
  const uint64_t start = TickCount();
  while (!done()) {
    if (const int signal = signals_.TakeRequest()) {
      if (module_ && !ModuleEnded()) StopModule();
      throw TRunFailure(128 + signal, "interrupted", "interrupted by signal " + std::to_string(signal));
    }
    const uint64_t waited = TickCount() - start;
    if (ms >= 0 && waited >= static_cast<uint64_t>(ms)) return false;
    dispatcher_.PumpUntil(done, ms < 0 ? kPumpSliceMs : std::min<int>(kPumpSliceMs, ms - static_cast<int>(waited)));
  }
  return true;
}

// shown_ is tested first because the module may show its window and end before the wait returns; a
// true result without shown_ therefore means the module ended, and a false one means a timeout,
// after which the module is stopped.
void THostSession::AwaitShown() {
  const bool shown = PumpUntil([this] { return shown_ || ModuleEnded(); }, options_.StartTimeoutMs);
  if (shown_) return;
  if (shown) {
    throw TRunFailure(kExitModuleDidNotStart, "module-did-not-start",
                      "the module ended before it showed its window (status " + std::to_string(moduleStatus_) + ")");
  }
  StopModule();
  throw TRunFailure(kExitModuleNotShown, "module-not-shown",
                    "no 6065 from the module within " + std::to_string(options_.StartTimeoutMs) + " ms");
}

// The order-ready command carries the section name and our window. TimeoutMs counts from the
// session's start and CloseAfterMs from this send; the CloseWhen file is probed once per slice of
// at most 50 ms. On timeout the method returns normally, so ReadBack still reads the section.
void THostSession::AwaitEnd() {
  if (!SendToHost(kHostCommandCodeOrderReady, 0, 0, 0, sectionName_, options_.Window, 0))
    throw TRunFailure(kExitHostFailure, "host-failure", "6066 cannot be sent: the relay cannot be reached");
  const uint64_t sent = TickCount();
  auto elapsed = [](uint64_t since) { return static_cast<int64_t>(TickCount() - since); };
  while (!ModuleEnded()) {
    if (options_.TimeoutMs >= 0 && elapsed(started_) >= options_.TimeoutMs) {
      StopModule();
      timedOut_ = true;
      return;
    }
    const bool closeDue = (options_.CloseAfterMs >= 0 && elapsed(sent) >= options_.CloseAfterMs) ||
                          (!options_.CloseWhen.empty() && QueryPath(options_.CloseWhen).error == 0);
    if (closeDue && !askedToEnd_) {
      askedToEnd_ = true;
      AskProcessToEnd(module_);
    }
    PumpUntil([this] { return ModuleEnded(); }, kPumpSliceMs);
  }
  // Its last messages (6067, 6070) may still be passing the relay.
  PumpUntil([this] { return !messages_.empty() && messages_.back() == kHostCommandCodeModuleClosing; },
            kLastMessagesMs);
}

// A map that cannot be read only adds to the detail. The status is chosen in order: timeout,
// nonzero module status, a WRITE action, else closed; a module killed after a timeout therefore
// reports timed-out, not crashed.
void THostSession::ReadBack(TRunReport& report) {
  const std::string returned = SectionBytes(*stream_);
  if (!options_.SaveMapsPrefix.empty()) SaveMap(options_.SaveMapsPrefix + ".returned", returned);
  report.SectionChanged = returned != sentImage_;
  TMemTable map;
  DefineOrderMapFields(map);
  try {
    TMemoryStream image(returned);
    ReadOrderMapImage(map, image);
    report.Order = ReadReturnedOrder(map, head_);
  } catch (const Exception& error) {
    report.Detail = "the returned map cannot be read: " + error.Message();
  }
  if (timedOut_) {
    // What the section holds is still worth seeing.
    report.ExitCode = kExitTimedOut;
    report.Status = "timed-out";
    report.Detail = "the module did not end within " + std::to_string(options_.TimeoutMs) + " ms" +
                    (report.Detail.empty() ? "" : "; " + report.Detail);
  } else if (moduleStatus_ != 0) {
    report.ExitCode = kExitModuleCrashed;
    report.Status = "module-crashed";
    report.Detail = "the module ended with status " + std::to_string(moduleStatus_) +
                    (report.Detail.empty() ? "" : "; " + report.Detail);
  } else if (report.Order && report.Order->Action == "WRITE") {
    report.ExitCode = kExitWritten;
    report.Status = "written";
  } else {
    report.ExitCode = kExitClosedWithoutWriting;
    report.Status = "closed";
  }
}

}  // namespace

// An Exception thrown outside Run's own handler, for example while the session's members are
// built, becomes a host-failure report instead of leaving the function.
TRunReport RunHostSession(const THostOptions& options) {
  try {
    return THostSession(options).Run();
  } catch (const Exception& error) {  // the termination signals could not be watched
    TRunReport report;
    report.ExitCode = kExitHostFailure;
    report.Status = "host-failure";
    report.Detail = error.Message();
    return report;
  }
}

}  // namespace sp
