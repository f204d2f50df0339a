// Times the module's two whole steps on the order data map: receiving an
// order (open the 1,000,000-byte section, load the map, interpret the head,
// load the order lines) and SaveOrder of 5,000 order lines (with and without
// compression). Goal: each under 20 ms.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/runtiming.h"
#include "datamap/csvformat.h"
#include "frame/orderlines.h"
#include "datamap/ordermap.h"
#include "frame/ordersession.h"
#include "platform/sharedsection.h"

namespace {

// 40 runs per step; the median is the sorted result at index 20.
constexpr int kRuns = 40;
constexpr int kSavedLines = 5000;
// Compared only with each step's median, not its fastest run.
constexpr double kGoalMs = 20.0;

// Messages and failures go to stderr so a failing step can be seen without a window; the closing
// and placing calls do nothing.
class TQuietView : public sp::TCalcView {
 public:
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
  void ShowFailure(const std::string& sentence, const std::string& detail) override {
    std::fprintf(stderr, "failure: %s (%s)\n", sentence.c_str(), detail.c_str());
  }
  void PostClose() override {}
  void SetCaption(const std::string&) override {}
  void PlaceOnMonitor(int32_t) override {}
  void PlaceOnGivenMonitor(int32_t) override {}
};

// Connect keeps the session's handler and reports no connection; main calls Handler directly to
// hand the session commands as if from a host. Nothing is ever sent.
class TNoHost : public sp::THostChannel {
 public:
  bool Connect(sp::THostCommandHandler handler, const std::string&) override {
    Handler = std::move(handler);
    return false;
  }
  void Detach() override { Handler = nullptr; }
  bool Send(int32_t, const std::string&, int32_t) override { return false; }
  bool WritesPending() override { return false; }
  sp::THostCommandHandler Handler;
};

// Row 0 is left for the header, so lines + 1 rows. Columns 5 to 7 stay empty. Row 3, for example,
// gets 4, "Artikel 23757" (23757 is 3 * 7919 mod 100000), 100003 and "3,95".
void FillLines(sp::TDataGridData& grid, int lines) {
  grid.SetRowCount(lines + 1);
  for (int row = 1; row <= lines; ++row) {
    grid.SetCell(0, row, "*");
    grid.SetCell(1, row, std::to_string(row));
    grid.SetCell(2, row, std::to_string(row % 17 + 1));
    grid.SetCell(3, row, "Stk");
    grid.SetCell(4, row, "Artikel " + std::to_string(row * 7919 % 100000));
    grid.SetCell(8, row, std::to_string(100000 + row));
    grid.SetCell(9, row, std::to_string(row % 500) + ",95");
    grid.SetCell(10, row, "16 %");
  }
}

// An empty value leaves that field unset, so each key fills only ValueA or only ValueB.
std::string Add(sp::TMemTable& map, const std::string& ident, const std::string& valueA, const std::string& valueB) {
  map.Append();
  map.FieldByName("Ident").SetAsString(ident);
  if (!valueA.empty()) map.FieldByName("ValueA").SetAsString(valueA);
  if (!valueB.empty()) map.FieldByName("ValueB").SetAsString(valueB);
  map.Post();
  return ident;
}

// A map of every head key, order lines and unknown keys, just under the section's size.
std::string FullMap() {
  sp::TMemTable map;
  sp::DefineOrderMapFields(map);
  for (const char* key : {"ConnectPath", "ADRESSNAME", "CalcFileName", "CPKNR", "MANDANTUID", "IDENTITY", "ZZTEXT"})
    Add(map, key, "", std::string("Wert von ") + key);
  for (const char* key : {"Netto", "DM", "CPID", "CPAdressID", "CPID_ORDER", "Browse", "INTGUID", "ZConditionIndex"})
    Add(map, key, "", "1");
  for (const char* key : {"CPSTEUERHIGH", "CPSTEUERLOW", "SUMMENETTO", "SUMMEBRUTTO", "VSNETTO"}) Add(map, key, "", "19,5");
  Add(map, "ADRESSLONG", "", "Firma\xAC\xACStra\xDF" "e 1\xAC" "12345 Ort");
  Add(map, "DATE", "", "24.12.2024");
  for (int i = 0; i < 10; ++i) Add(map, "InfoFields-" + std::to_string(i), "", "Info");
  Add(map, "ORGADRESSR_FULLNAME", "Max Mustermann", "");
  sp::TDataGridData grid;
  sp::DefineOrderLineColumns(grid);
  // The grid's own stream format goes into DATA as it is, with no compression.
  FillLines(grid, 4000);
  sp::TMemoryStream lines;
  grid.SaveToStream(lines);
  Add(map, "DATA", lines.Bytes(), "");
  // Re-serialises the whole map after each 2,000-byte filler and stops at the first size of at
  // least 990,000 bytes, so the map can end up above that by one filler record.
  for (int i = 0; sp::TableToCsv(map, sp::TCsvVariant::Map).size() < 990000; ++i)
    Add(map, "Zukunft-" + std::to_string(i), "", std::string(2000, 'x'));
  return sp::TableToCsv(map, sp::TCsvVariant::Map);
}

using sp::bench::TFigures;

TFigures Time(const std::function<void()>& action) { return sp::bench::Time(kRuns, action); }

void Print(const char* what, TFigures f) {
  std::printf("%-44s median %7.3f ms   min %7.3f ms   (goal < %.0f ms: %s)\n", what, f.median, f.min, kGoalMs,
              f.median < kGoalMs ? "met" : "MISSED");
}

}  // namespace

int main() {
  const std::string image = FullMap();
  const std::string name = "Local\\sheetpull-framebench-" + std::to_string(::getpid());
  sp::TSharedSection host;
  if (host.Create(name, sp::kOrderMapSize) != 0 || host.MapView() != 0) {
    std::fprintf(stderr, "cannot create the shared section\n");
    return 1;
  }
  // Only the image's bytes are copied; the rest of the section stays as Create left it.
  std::copy(image.begin(), image.end(), host.View());
  std::printf("map: %zu bytes with 4,000 order lines in DATA\n", image.size());

  TQuietView view;
  TNoHost channel;
  sp::TOrderSession session(view, channel);
  // The same grid that receiving fills and SaveOrder reads; FillLines writes into it directly
  // below.
  sp::TDataGridData& grid = session.OrderLines();
  session.Start({1, 2, "", -1});
  sp::THostCommand order;
  order.Code = 6066;
  // The section's name travels as the command text, so each handled order opens the section by
  // that name.
  order.Text = name;
  order.Window = 1;
  // Every run hands over the same order again, so each one opens the section, loads the full map
  // and reloads 4,000 lines.
  Print("receive order (open, load, head, lines)", Time([&] { channel.Handler(order); }));
  std::printf("  loaded %d records, %d order-line rows\n", session.Map().RecordCount(), grid.RowCount() - 1);

  // SaveOrder of 5,000 lines into a map that holds only the head.
  host.Close();
  // A new section with the same name, so the next receive opens a section holding only the head
  // written below.
  sp::TSharedSection small;
  if (small.Create(name, sp::kOrderMapSize) != 0 || small.MapView() != 0) return 1;
  for (const bool compress : {false, true}) {
    sp::TMemTable head;
    sp::DefineOrderMapFields(head);
    Add(head, "CANCOMPRESS", "", compress ? "1" : "0");
    Add(head, "ADRESSNAME", "", "Kunde");
    const std::string text = sp::TableToCsv(head, sp::TCsvVariant::Map);
    // Zeroing first means the first zero byte marks where the section's text ends, which the
    // report after the timings depends on.
    std::fill_n(small.View(), sp::kOrderMapSize, '\0');
    std::copy(text.begin(), text.end(), small.View());
    // The order is received once, untimed, to load the head. The lines are filled afterwards so
    // the grid holds 5,000 lines when SaveOrder runs.
    channel.Handler(order);
    FillLines(grid, kSavedLines);
    // ANDs the result of all 40 runs: a single failed save prints NO.
    bool saved = true;
    Print(compress ? "SaveOrder of 5,000 lines, compressed" : "SaveOrder of 5,000 lines, uncompressed",
          Time([&] { saved = session.SaveOrder() && saved; }));
    // The text length is the offset of the first zero byte; with no zero byte, find returns npos.
    std::printf("  saved: %s, section text %zu bytes\n", saved ? "yes" : "NO",
                std::string(small.View(), sp::kOrderMapSize).find('\0'));
  }
  return 0;
}
