// The map orderhost builds from an order file, and what it reads from a
// returned map, without processes.
#include "host/ordermapbuild.h"

#include <gtest/gtest.h>

#include <string>

#include "datamap/calcdatafiler.h"
#include "datamap/compression.h"
#include "datamap/ordermap.h"
#include "host/orderreport.h"

namespace sp {
namespace {

// The order text holds one entry of each kind the map stores: plain head values, CANCOMPRESS with
// a %s slot for 1 or 0, one order line with a quoted two-line SecondField, an RTF note and two
// [Keys] entries, one with a comma and one with a bracketed suffix and an escaped zero byte.
constexpr const char* kOrder =
    "[Order]\n"
    "ADRESSNAME = Kunde\n"
    "ORGADRESSR_FULLNAME = Voller Name\n"
    "CANCOMPRESS = %s\n"
    "[Lines]\n"
    "Pos. | stueck | Artikelnummer | SecondField\n"
    "1 | 3 | A-1 | \"zwei\\r\\nZeilen\"\n"
    "[Note]\n"
    "{\\rtf1 Notiz\\par}\n"
    "[Keys]\n"
    "EIGEN = \"a,b\"\n"
    "BLOB[A] = \"\\x00z\"\n";

// Only the first %s is replaced, and kOrder has exactly one, so OrderText("1") gives the line
// "CANCOMPRESS = 1".
std::string OrderText(const char* canCompress) {
  std::string text = kOrder;
  return text.replace(text.find("%s"), 2, canCompress);
}

// Moves the map to the row whose Ident is key and copies its whole ValueA stream into a string.
// With decompress false the stored bytes come back as they are, so callers can test whether they
// were packed. A failed Locate is reported with the key, but reading still goes on from the
// current row.
std::string ValueA(TMemTable& map, const std::string& key, bool decompress) {
  EXPECT_TRUE(map.Locate("Ident", key)) << key;
  auto stream = TCalcDataFiler::OpenValueA(map, decompress);
  std::string bytes(static_cast<size_t>(stream->Size()), '\0');
  stream->SetPosition(0);
  stream->ReadBuffer(bytes.data(), stream->Size());
  return bytes;
}

TEST(OrderMapBuild, BuildsTheMapCompressedOrNot) {
  for (const char* canCompress : {"1", "0"}) {
    SCOPED_TRACE(canCompress);
    const bool compressed = std::string(canCompress) == "1";
    TMemTable map;
    DefineOrderMapFields(map);
    BuildOrderMap(ParseOrderFile(OrderText(canCompress)), map);
    std::vector<std::string> idents;
    // Rows come out as the [Order] keys in file order, then DATA for [Lines] and INTERN for
    // [Note], then the [Keys] entries, with BLOB[A] stored under the Ident BLOB.
    for (map.First(); !map.Eof(); map.Next()) idents.push_back(map.FieldByName("Ident").AsString());
    EXPECT_EQ(idents, (std::vector<std::string>{"ADRESSNAME", "ORGADRESSR_FULLNAME", "CANCOMPRESS", "DATA", "INTERN",
                                                "EIGEN", "BLOB"}));
    EXPECT_EQ(MapCanCompress(map), compressed);

    // Streams are compressed exactly when the map says so; [Keys] never.
    for (const char* key : {"ORGADRESSR_FULLNAME", "DATA", "INTERN"}) {
      TMemoryStream raw(ValueA(map, key, false));
      TMemoryStream unpacked;
      // DecompressToStream succeeds only on packed bytes, so it must return true for "1" and false
      // for "0".
      EXPECT_EQ(DecompressToStream(raw, unpacked), compressed) << key;
    }
    EXPECT_EQ(ValueA(map, "ORGADRESSR_FULLNAME", true), "Voller Name");
    // The map still stands on the ORGADRESSR_FULLNAME row from the line before, so this checks
    // that a head value leaves ValueB null.
    EXPECT_TRUE(map.FieldByName("ValueB").IsNull());
    EXPECT_EQ(ValueA(map, "INTERN", true), "{\\rtf1 Notiz\\par}");
    // BLOB is read raw even when the map is packed: [Keys] values are stored unpacked, and the
    // zero byte survives.
    EXPECT_EQ(ValueA(map, "BLOB", false), std::string("\0z", 2));
    ASSERT_TRUE(map.Locate("Ident", "EIGEN"));
    EXPECT_EQ(map.FieldByName("ValueB").AsString(), "a,b");

    // DATA is unpacked only when the map was built packed, so ReadOrderLines always gets plain
    // line data.
    TMemoryStream data(ValueA(map, "DATA", compressed));
    const auto lines = ReadOrderLines(data);
    ASSERT_EQ(lines.size(), 1u);
    const auto names = OrderLineFieldNames();
    auto cell = [&](const char* field) {
      return lines[0].Cells[static_cast<size_t>(std::find(names.begin(), names.end(), field) - names.begin())];
    };
    EXPECT_EQ(cell("Pos."), "1");
    // The file's header says "stueck", yet the cell is found under the field name Stueck.
    EXPECT_EQ(cell("Stueck"), "3");
    EXPECT_EQ(cell("Artikelnummer"), "A-1");
    // SecondField does not become a cell: its quoted text, with \r\n unescaped, becomes the line's
    // SecondLine.
    EXPECT_EQ(lines[0].SecondLine, "zwei\r\nZeilen");

    // Read back as the host does: the head keys it sent are not "other".
    const TReturnedOrder order = ReadReturnedOrder(map, ParseOrderFile(OrderText(canCompress)).Head);
    EXPECT_FALSE(order.Action.has_value());
    EXPECT_TRUE(order.DataReadable);
    EXPECT_EQ(order.Lines.size(), 1u);
    // The RTF note comes back as plain text, with \par turned into \r\n.
    EXPECT_EQ(order.Note, "Notiz\r\n");
    ASSERT_EQ(order.OtherKeys.size(), 2u);
    EXPECT_EQ(order.OtherKeys[0].Ident, "EIGEN");
    EXPECT_EQ(order.OtherKeys[1].ValueA, std::string("\0z", 2));
    EXPECT_FALSE(order.OtherKeys[1].ValueB.has_value());
  }
}

// A CANCOMPRESS in [Keys] after [Order] overrides the head value either way. In the third case the
// head value 1 after [Keys] still gives no compression, and "01" does not count as 1.
TEST(OrderMapBuild, TheLastCanCompressDecides) {
  struct TCase {
    const char* text;
    bool compress;
  };
  const TCase cases[] = {
      {"[Order]\nCANCOMPRESS = 1\n[Keys]\nCANCOMPRESS = 0\n[Note]\nx\n", false},
      {"[Order]\nCANCOMPRESS = 0\n[Keys]\nCANCOMPRESS = 1\n[Note]\nx\n", true},
      {"[Keys]\nCANCOMPRESS[A] = 1\n[Order]\nCANCOMPRESS = 1\n[Note]\nx\n", false},
      {"[Order]\nCANCOMPRESS = 01\n[Note]\nx\n", false},
  };
  for (const auto& c : cases) {
    TMemTable map;
    DefineOrderMapFields(map);
    BuildOrderMap(ParseOrderFile(c.text), map);
    EXPECT_EQ(MapCanCompress(map), c.compress) << c.text;
    // INTERN shows whether streams were packed: its raw bytes must unpack exactly when
    // MapCanCompress is true.
    TMemoryStream raw(ValueA(map, "INTERN", false));
    TMemoryStream unpacked;
    EXPECT_EQ(DecompressToStream(raw, unpacked), c.compress) << c.text;
  }
}

TEST(OrderMapBuild, UnknownOrderLineFieldsNameTheirLine) {
  TMemTable map;
  DefineOrderMapFields(map);
  try {
    BuildOrderMap(ParseOrderFile("[Lines]\n\nPos. | Menge\n"), map);
    FAIL() << "no error";
  } catch (const EOrderFileError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("order file line 3: unknown order-line field Menge (known: TColumn-1, Pos.", 0),
              0u)
        << error.what();
  }
}

}  // namespace
}  // namespace sp
