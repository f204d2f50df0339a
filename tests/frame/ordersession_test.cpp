// The order's way through a real section: ReceiveOrder, SaveOrder and their
// failures, as the host sees the section afterwards.
#include "frame/ordersession.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "datamap/compression.h"
#include "datamap/csvformat.h"
#include "frame/orderlines.h"
#include "testing/calcrecorder.h"
#include "testing/hostsection.h"
#include "testing/mapfixture.h"

namespace sp {
namespace {

// The one failure shown for `action` with the error's text as its detail.
std::vector<std::pair<std::string, std::string>> Shown(TFailureAction action, const std::string& detail) {
  // Shown builds the failure list the view should have recorded: a single pair of the sentence
  // DescribeFailure gives for this action and error text, and the error text itself.
  return {{DescribeFailure(Exception(detail), action).Sentence, detail}};
}

using sp::testing::AddMapRecord;
using sp::testing::THostSection;
using sp::testing::TRecordingChannel;
using sp::testing::TRecordingView;

// The same window number goes to Start and into every announcement, so the session accepts each
// one.
constexpr int32_t kHostWindow = 812;

// Grid-stream bytes of order lines with these descriptions.
std::string OrderLinesData(const std::vector<std::string>& descriptions) {
  // One more row than descriptions, because row 0 is not an order line. Description i goes into
  // column 4 of row i + 1.
  TDataGridData grid;
  DefineOrderLineColumns(grid);
  grid.SetRowCount(static_cast<int>(descriptions.size()) + 1);
  for (size_t i = 0; i < descriptions.size(); ++i) grid.SetCell(4, static_cast<int>(i) + 1, descriptions[i]);
  TMemoryStream stream;
  EXPECT_TRUE(grid.SaveToStream(stream));
  return stream.Bytes();
}

std::string Compressed(const std::string& bytes) {
  TMemoryStream source(bytes), packed;
  CompressToStream(source, packed);
  return packed.Bytes();
}

// NewMap gives an empty table with the order map's fields, ready for AddMapRecord.
TMemTable NewMap() {
  TMemTable map;
  DefineOrderMapFields(map);
  return map;
}

// ValueOf moves the map's cursor to the record whose Ident is key, and returns "(absent)" when no
// record matches.
std::string ValueOf(TMemTable& map, const std::string& key, const std::string& field) {
  return map.Locate("Ident", key) ? map.FieldByName(field).AsString() : "(absent)";
}

// Idents lists the first field of every record in stored order. Comparing these lists shows which
// records a save kept, added or dropped.
std::vector<std::string> Idents(const TMemTable& map) {
  std::vector<std::string> idents;
  for (int i = 0; i < map.RecordCount(); ++i) idents.push_back(std::get<std::string>(map.Record(i)[0]));
  return idents;
}

class OrderSessionTest : public ::testing::Test {
 protected:
  // The session is started before every test body, so the channel handler already exists when
  // Announce calls it.
  void SetUp() override { session.Start({kHostWindow, 2, "/opt/module", -1}); }
  // Announce sends code 6066 with the section's name, plus any extra text, for the host window,
  // just as the host announces an order.
  void Announce(const THostSection& section, const std::string& extra = {}) {
    THostCommand command;
    command.Code = 6066;
    command.Text = section.Name() + extra;
    command.Window = kHostWindow;
    channel.Handler(command);
  }
  std::vector<std::string> Descriptions() {
    std::vector<std::string> texts;
    for (int row = 1; row < grid.RowCount(); ++row) texts.push_back(grid.Cell(4, row));
    return texts;
  }

  TRecordingView view;
  TRecordingChannel channel;
  TOrderSession session{view, channel};
  // grid refers to the session's own order-lines grid, so edits made through it are what SaveOrder
  // writes.
  TDataGridData& grid = session.OrderLines();
};

// Records are applied in map order, so the later CPID 2 replaces 1. A trailing CR LF after the
// name is accepted, the map keeps all four records, and the head keeps the section's name.
TEST_F(OrderSessionTest, ReceiveInterpretsTheHeadLastOccurrenceWinning) {
  THostSection host;
  TMemTable map = NewMap();
  AddMapRecord(map, "CPID", "", "1");
  AddMapRecord(map, "ADRESSNAME", "", "Kunde");
  AddMapRecord(map, "Netto", "", "1");
  AddMapRecord(map, "CPID", "", "2");
  host.Put(map);
  Announce(host, "\r\n");
  EXPECT_TRUE(view.Messages.empty());
  EXPECT_TRUE(view.Failures.empty());
  EXPECT_EQ(session.Head().CPID, 2);
  EXPECT_EQ(session.Head().ADRESSNAME, "Kunde");
  EXPECT_TRUE(session.Head().Netto);
  EXPECT_EQ(session.Head().MapName, host.Name());
  EXPECT_EQ(session.Map().RecordCount(), 4);
}

// The same two lines load from plain DATA and, when CANCOMPRESS is 1, from compressed DATA. The
// head's CanCompress follows that key.
TEST_F(OrderSessionTest, OrderLinesLoadCompressedOrNotAndAbsentDataKeepsTheGrid) {
  for (const bool compress : {false, true}) {
    THostSection host;
    TMemTable map = NewMap();
    if (compress) AddMapRecord(map, "CANCOMPRESS", "", "1");
    const std::string data = OrderLinesData({"Schraube", "Mutter"});
    AddMapRecord(map, "DATA", compress ? Compressed(data) : data, "");
    host.Put(map);
    Announce(host);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Schraube", "Mutter"})) << compress;
    EXPECT_EQ(session.Head().CanCompress, compress);
  }
  // A section holding only the header line has no DATA record. The grid therefore keeps the
  // previous rows, while CanCompress falls back to false.
  THostSection headerOnly;
  headerOnly.Fill("\"Ident\",\"ValueA\",\"ValueB\",\r\n");
  Announce(headerOnly);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Schraube", "Mutter"}));
  EXPECT_FALSE(session.Head().CanCompress);  // reset before every load
  EXPECT_TRUE(session.Head().Netto == false);
}

// A header-only section and an empty one both give an empty map. ADRESSNAME keeps its earlier
// value, but CanCompress is reset.
TEST_F(OrderSessionTest, HeaderOnlyAndZeroSectionKeepTheHead) {
  THostSection first;
  TMemTable map = NewMap();
  AddMapRecord(map, "ADRESSNAME", "", "Kunde");
  AddMapRecord(map, "CANCOMPRESS", "", "1");
  first.Put(map);
  Announce(first);
  ASSERT_TRUE(session.Head().CanCompress);
  for (const char* image : {"\"Ident\",\"ValueA\",\"ValueB\",\r\n", ""}) {
    THostSection next;
    next.Fill(image);
    Announce(next);
    EXPECT_EQ(session.Head().ADRESSNAME, "Kunde");
    EXPECT_FALSE(session.Head().CanCompress);
    EXPECT_EQ(session.Map().RecordCount(), 0);
  }
}

TEST_F(OrderSessionTest, SaveKeepsUnknownKeysAndAppendsWhatIsMissing) {
  THostSection host;
  TMemTable map = NewMap();
  // ValueA holds raw bytes including a zero byte, and ValueB holds CR LF, a comma, a percent sign
  // and quotes. Both must survive the save untouched.
  AddMapRecord(map, "Zukunft", std::string("\x00\x01\x02\xFF", 4), "Wert mit \r\n, % und \"Anf\xFChrung\"");
  AddMapRecord(map, "ValueB", "", "CR\rLF\n%\"");
  AddMapRecord(map, "Netto", "", "1");
  host.Put(map);
  const std::string before = TableToCsv(map, TCsvVariant::Map);
  Announce(host);
  grid.SetCell(4, 1, "Neu");
  ASSERT_TRUE(session.SaveOrder());
  EXPECT_TRUE(view.Messages.empty());
  EXPECT_TRUE(view.Failures.empty());

  TMemTable back = host.Read();
  // The save keeps the three existing records and then appends CalcFileName (empty), ACTION =
  // WRITE and DATA, in that order.
  EXPECT_EQ(Idents(back), (std::vector<std::string>{"Zukunft", "ValueB", "Netto", "CalcFileName", "ACTION", "DATA"}));
  // The records that came with the map go back byte for byte.
  const std::string after = TableToCsv(back, TCsvVariant::Map);
  // The CSV of the original records must be a prefix of the saved CSV, so nothing before the
  // appended records may change.
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(ValueOf(back, "CalcFileName", "ValueB"), "");
  EXPECT_EQ(ValueOf(back, "ACTION", "ValueB"), "WRITE");
  ASSERT_TRUE(back.Locate("Ident", "DATA"));
  TMemoryStream data(back.FieldByName("ValueA").AsString());
  EXPECT_EQ(ReadOrderLines(data)[0].Cells[4], "Neu");
}

// With CANCOMPRESS 1, DATA is written compressed and must decompress to the edited lines. The
// existing CalcFileName and DATA records are updated where they stand, so only ACTION is appended.
TEST_F(OrderSessionTest, SaveWritesDataCompressedWhenTheMapAllowsIt) {
  THostSection host;
  TMemTable map = NewMap();
  AddMapRecord(map, "CANCOMPRESS", "", "1");
  AddMapRecord(map, "CalcFileName", "", "auftrag.calc");
  AddMapRecord(map, "DATA", Compressed(OrderLinesData({"Alt"})), "");
  host.Put(map);
  Announce(host);
  grid.SetCell(4, 1, "Neu");
  ASSERT_TRUE(session.SaveOrder());
  TMemTable back = host.Read();
  EXPECT_EQ(Idents(back), (std::vector<std::string>{"CANCOMPRESS", "CalcFileName", "DATA", "ACTION"}));
  EXPECT_EQ(ValueOf(back, "CalcFileName", "ValueB"), "auftrag.calc");
  ASSERT_TRUE(back.Locate("Ident", "DATA"));
  TMemoryStream packed(back.FieldByName("ValueA").AsString()), plain;
  ASSERT_TRUE(DecompressToStream(packed, plain));
  EXPECT_EQ(ReadOrderLines(plain)[0].Cells[4], "Neu");
}

// Deleting the 50000-byte record shrinks the map to a few records. After the new text, every byte
// left in the section must be zero.
TEST_F(OrderSessionTest, ShorterSaveLeavesZerosAfterTheText) {
  THostSection host;
  TMemTable map = NewMap();
  AddMapRecord(map, "Lang", "", std::string(50000, 'x'));
  host.Put(map);
  Announce(host);
  session.Map().Locate("Ident", "Lang");
  session.Map().Delete();
  ASSERT_TRUE(session.SaveOrder());
  const std::string bytes = host.Bytes();
  // The first zero byte marks the end of the new map text. It must come early, and
  // find_first_not_of proves that only zeros follow it.
  const size_t end = bytes.find('\0');
  ASSERT_LT(end, 5000u);
  EXPECT_EQ(bytes.find_first_not_of('\0', end), std::string::npos);
}

// Growing ValueB to 999990 bytes makes the map too large. SaveOrder then returns false, shows "zu
// umfangreich" as a save failure, and leaves every byte of the section as it was.
TEST_F(OrderSessionTest, TooLargeMapIsRefusedAndTheSectionStays) {
  THostSection host;
  TMemTable map = NewMap();
  AddMapRecord(map, "Gross", "", std::string(990000, 'x'));
  host.Put(map);
  Announce(host);
  const std::string before = host.Bytes();
  session.Map().Locate("Ident", "Gross");
  session.Map().Edit();
  session.Map().FieldByName("ValueB").SetAsString(std::string(999990, 'x'));
  session.Map().Post();
  EXPECT_FALSE(session.SaveOrder());
  EXPECT_EQ(view.Failures, Shown(TFailureAction::SaveOrder, "Auftragsdaten sind zu umfangreich"));
  EXPECT_TRUE(host.Bytes() == before);
}

// Saving before any order has been announced finds no map. It shows "Map defekt." and does not ask
// the view to close.
TEST_F(OrderSessionTest, SaveWithoutSectionSaysMapBroken) {
  EXPECT_FALSE(session.SaveOrder());
  EXPECT_EQ(view.Failures, Shown(TFailureAction::SaveOrder, "Map defekt."));
  EXPECT_EQ(view.CloseRequests, 0);
}

// The host removes the section while the module runs ("Übernehmen" would
// write into memory nobody can read any more), or a new section takes its
// name: saving shows the error, the window stays open, and a new section is
// left untouched.
TEST_F(OrderSessionTest, SaveIntoASectionTheHostRemovedShowsTheError) {
  // The section is either removed, or removed and then made again under the same name. Saving
  // fails both times with the open error, which names the section and gives ENOENT or ESTALE, and
  // the window is not asked to close.
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "removed and made again" : "removed");
    THostSection host;
    TMemTable map = NewMap();
    AddMapRecord(map, "ADRESSNAME", "", "Kunde");
    host.Put(map);
    Announce(host);
    ASSERT_TRUE(session.MapOpen());
    view.Failures.clear();
    host.Remove(again);
    EXPECT_FALSE(session.SaveOrder());
    EXPECT_EQ(view.Failures, Shown(TFailureAction::SaveOrder, "Error opening file mapping object " + host.Name() +
                                                                   "\r\nCode " + std::to_string(again ? ESTALE : ENOENT)));
    EXPECT_EQ(view.CloseRequests, 0);
    if (again) {
      // A section made again must stay all zeros over kOrderMapSize bytes, so the failed save
      // wrote nothing into it.
      EXPECT_TRUE(host.Bytes() == std::string(static_cast<size_t>(kOrderMapSize), '\0'));
    }
  }
}

// An announcement whose section cannot be opened throws EFOpenError out of the handler. No map
// opens, and the view shows nothing.
TEST_F(OrderSessionTest, MissingSectionPropagatesAndTheSessionGoesOn) {
  THostCommand command;
  command.Code = 6066;
  command.Text = "Local\\sptest-none-such-section";
  command.Window = kHostWindow;
  EXPECT_THROW(channel.Handler(command), EFOpenError);
  EXPECT_FALSE(session.MapOpen());
  EXPECT_TRUE(view.Messages.empty());
  EXPECT_TRUE(view.Failures.empty());
}

TEST_F(OrderSessionTest, ErrorWhileInterpretingIsShownAndClosesTheWindow) {
  THostSection host;
  TMemTable map = NewMap();
  AddMapRecord(map, "Screen", "", "3");
  host.Put(map);
  // Placing the window for the map's Screen 3 throws during interpretation. This is shown as a
  // ReadOrder failure, and the view is asked to close exactly once.
  view.OnPlace = [](int32_t) { throw EOSError("Monitor 3 fehlt", 0); };
  Announce(host);
  EXPECT_EQ(view.Failures, Shown(TFailureAction::ReadOrder, "Monitor 3 fehlt"));
  EXPECT_EQ(view.CloseRequests, 1);
}

// A Screen key in the map places the window through the view's forced placement and records
// monitor 2 there.
TEST_F(OrderSessionTest, ScreenOfTheMapPlacesTheWindowForced) {
  THostSection host;
  TMemTable map = NewMap();
  AddMapRecord(map, "Screen", "", "2");
  host.Put(map);
  Announce(host);
  EXPECT_EQ(view.ForcedMonitors, std::vector<int32_t>{2});
}

// A second announcement replaces the whole map, but head fields whose keys the new map lacks keep
// the first order's values.
TEST_F(OrderSessionTest, SecondOrderReplacesTheFirstMap) {
  THostSection first, second;
  TMemTable a = NewMap();
  AddMapRecord(a, "DATA", OrderLinesData({"Erst"}), "");
  AddMapRecord(a, "ACTION", "", "ALT");
  AddMapRecord(a, "ADRESSNAME", "", "Erster");
  first.Put(a);
  TMemTable b = NewMap();
  AddMapRecord(b, "CPID", "", "5");
  second.Put(b);
  Announce(first);
  Announce(second);
  EXPECT_EQ(Idents(session.Map()), std::vector<std::string>{"CPID"});
  EXPECT_EQ(session.Head().MapName, second.Name());
  EXPECT_EQ(session.Head().ADRESSNAME, "Erster");  // absent keys keep their values
  ASSERT_TRUE(session.SaveOrder());
  EXPECT_EQ(Idents(second.Read()), (std::vector<std::string>{"CPID", "CalcFileName", "ACTION", "DATA"}));
  // Saving writes only into the second section; the first still holds its three records.
  EXPECT_EQ(Idents(first.Read()), (std::vector<std::string>{"DATA", "ACTION", "ADRESSNAME"}));

  // A third announcement that cannot be opened keeps the second order.
  THostCommand command;
  command.Code = 6066;
  command.Text = "Local\\sptest-none-such-section";
  command.Window = kHostWindow;
  // A failed third announcement throws but keeps the second map, including the records the save
  // added, and its section name, so saving still succeeds.
  EXPECT_THROW(channel.Handler(command), EFOpenError);
  EXPECT_EQ(Idents(session.Map()), (std::vector<std::string>{"CPID", "CalcFileName", "ACTION", "DATA"}));
  EXPECT_EQ(session.Head().MapName, second.Name());
  EXPECT_TRUE(session.SaveOrder());
}

// CloseQuery marks the head ClosedWithoutOk. It then sends 6067 with the section name plus CR LF,
// followed by 6070, both to the host window.
TEST_F(OrderSessionTest, ClosingSendsDoneThenClosing) {
  THostSection host;
  host.Put(NewMap());
  Announce(host);
  session.CloseQuery();
  EXPECT_TRUE(session.Head().ClosedWithoutOk);
  const std::string text = host.Name() + "\r\n";
  EXPECT_EQ(channel.Sent, (std::vector<sp::testing::TSentCode>{{6067, text, kHostWindow}, {6070, "", kHostWindow}}));
}

}  // namespace
}  // namespace sp
