// A stand-in module for the orderhost tests: it speaks the host link as the
// module does (same arguments, 6065, 6066 with the window filter, the section,
// 6067 and 6070 on close) without any window, so orderhost is tested apart
// from sheetpull. FAKE_MODULE tells it how to behave:
//   wait      (default) wait for the order, then until asked to end; close
//   save      on the order: ACTION = WRITE into the map, 6067, close
//   oversize  on the order: try to save a map too large for the section, close
//   silent    never show (no 6065); end when asked to
//   crash     abort on the order
//   session   the module's own order core (TOrderSession, the frame's host
//             channel and close step) without its window: on the order it
//             writes two order lines back with SaveOrder, then closes
// Closing sends 6067 and 6070 and drains the link, as the frame does.
#include <cstdlib>
#include <cstdio>
#include <string>

#include <vector>

#include "datamap/memorymappedstream.h"
#include "datamap/ordermap.h"
#include "frame/commandline.h"
#include "frame/ordersession.h"
#include "hostlink/hostconnection.h"
#include "platform/dispatcher.h"
#include "platform/signals.h"
#include "platform/windowclass.h"

namespace sp {
namespace {

void AddRecord(TMemTable& map, const std::string& ident, const std::string& valueB) {
  map.Append();
  map.FieldByName("Ident").SetAsString(ident);
  map.FieldByName("ValueB").SetAsString(valueB);
  map.Post();
}

void Save(const std::string& section, const std::string& behaviour) {
  TMemoryMappedFileStream stream(section, kOrderMapSize, TMemoryMappedFileStream::fmOpenReadWrite);
  TMemTable map;
  DefineOrderMapFields(map);
  ReadOrderMapImage(map, stream);
  if (!map.Locate("Ident", "ACTION")) map.Append();
  else map.Edit();
  map.FieldByName("Ident").SetAsString("ACTION");
  map.FieldByName("ValueB").SetAsString("WRITE");
  map.Post();
  if (behaviour == "oversize") AddRecord(map, "BIG", std::string(kOrderMapSize, 'x'));
  try {
    WriteOrderMapImage(map, stream);
  } catch (const EOrderMapError& error) {
    std::fprintf(stderr, "fakemodule: %s\n", error.what());
  }
  stream.Close();
}

// The frame's view without a window: messages go to stderr.
class TConsoleView : public TCalcView {
 public:
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "fakemodule: %s\n", text.c_str()); }
  void ShowFailure(const std::string& sentence, const std::string& detail) override {
    std::fprintf(stderr, "fakemodule: %s (%s)\n", sentence.c_str(), detail.c_str());
  }
  void PostClose() override { closeAsked = true; }
  void SetCaption(const std::string&) override {}
  void PlaceOnMonitor(int32_t) override {}
  void PlaceOnGivenMonitor(int32_t) override {}
  bool closeAsked = false;
};

int SessionMain(int argc, char** argv) {
  TTerminationSignals signals;
  TPlainDispatcher dispatcher;
  InstallDispatcher(&dispatcher);
  TConsoleView view;
  TPipeHostChannel channel;
  int status = 0;
  {
    TOrderSession session(view, channel);
    session.AfterReceiveOrder = [&] {
      TDataGridData& lines = session.OrderLines();
      lines.SetRowCount(3);
      const std::vector<std::vector<std::pair<const char*, const char*>>> rows = {
          {{"Pos.", "1"}, {"Stueck", "4"}, {"Bezeichnung1", "Winkel"}},
          {{"Pos.", "2"}, {"Stueck", "0,5"}, {"Bezeichnung1", "Draht"}}};
      for (size_t row = 0; row < rows.size(); ++row)
        for (const auto& [field, text] : rows[row]) lines.SetCell(lines.IndexOfField(field), static_cast<int>(row) + 1, text);
      if (!session.SaveOrder()) status = 1;
      view.closeAsked = true;
    };
    session.Start(ParseModuleArguments(std::vector<std::string>(argv + 1, argv + argc),
                                       [] { return FindWindowByClass(kHostMainWindowClass); }));
    session.SendShown();
    while (!view.closeAsked && !signals.TakeRequest()) dispatcher.PumpUntil([&] { return view.closeAsked; }, 50);
    session.CloseQuery();
  }
  InstallDispatcher(nullptr);
  return status;
}

int FakeModuleMain(int argc, char** argv) {
  const char* setting = std::getenv("FAKE_MODULE");
  const std::string behaviour = setting ? setting : "wait";
  if (behaviour == "session") return SessionMain(argc, argv);
  const std::string windowArgument = argc > 1 ? argv[1] : "";
  const std::string folder = argc > 3 ? argv[3] : "";
  int32_t window = FieldToInt(windowArgument);
  if (window == 0) window = FindWindowByClass(kHostMainWindowClass);

  TTerminationSignals signals;
  TPlainDispatcher dispatcher;
  InstallDispatcher(&dispatcher);
  bool done = false;
  ConnectHost([&](const THostCommand& command) {
    if (command.Code != kHostCommandCodeOrderReady || command.Window != window) return;
    if (behaviour == "crash") std::abort();
    if (behaviour == "save" || behaviour == "oversize") {
      Save(command.Text, behaviour);
      SendToHost(kHostCommandCodeModuleDone, 0, 0, 0, "", window, 0);
      done = true;
    }
  });
  SetModuleKey(folder);
  if (behaviour != "silent") SendToHost(kHostCommandCodeModuleShown, 0, 0, 0, "", window, 0);
  while (!done && !signals.TakeRequest()) dispatcher.PumpUntil([&] { return done; }, 50);
  SendToHost(kHostCommandCodeModuleDone, 0, 0, 0, "", window, 0);
  SendToHost(kHostCommandCodeModuleClosing, 0, 0, 0, "", window, 0);
  ReleaseHostConnection();
  InstallDispatcher(nullptr);
  return 0;
}

}  // namespace
}  // namespace sp

int main(int argc, char** argv) { return sp::FakeModuleMain(argc, argv); }
