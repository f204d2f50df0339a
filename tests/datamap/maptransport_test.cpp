// The order data map's whole way: the host puts it into a section, the
// module reads it through the mapped stream, changes it and writes it back,
// and the host reads the result.
#include <algorithm>

#include <gtest/gtest.h>

#include "testing/mapfixture.h"
#include "testing/sectionnames.h"
#include "datamap/calcdatafiler.h"
#include "datamap/compression.h"
#include "datamap/memorymappedstream.h"
#include "datamap/csvformat.h"

namespace sp {
namespace {

// Both sides use this size: the host creates the section with it and the module opens it with the
// same value.
constexpr int32_t kMapSize = 1000000;

TEST(MapTransport, RoundTripThroughTheSection) {
  const std::string name = sp::testing::UniqueSectionName("transport");
  TSharedSection host;
  ASSERT_EQ(host.Create(name, kMapSize), 0);
  ASSERT_EQ(host.MapView(), 0);
  const std::string lines = "Pos;Bezeichnung1\r\n1;Schraube \"M8\"\r\n";
  {
    TMemTable order;
    sp::testing::DefineMapFields(order);
    // CANCOMPRESS carries 1 in ValueB, and DATA carries the lines compressed in ValueA's blob.
    sp::testing::AddMapRecord(order, "CANCOMPRESS", "", "1");
    TMemoryStream plain(lines), packed;
    CompressToStream(plain, packed);
    sp::testing::AddMapRecord(order, "DATA", packed.Bytes(), "");
    // Bytes above 127 in ValueB must come back unchanged.
    sp::testing::AddMapRecord(order, "ADRESSLONG", "", "Firma\xACStra\xDF" "e 1");
    const std::string text = TableToCsv(order, TCsvVariant::Map);
    // Only the text's bytes are written; the rest of the section stays as it was created.
    std::copy(text.begin(), text.end(), host.View());
  }

  // The module's side.
  TMemTable map;
  sp::testing::DefineMapFields(map);
  TMemoryMappedFileStream section(name, kMapSize, TMemoryMappedFileStream::fmOpenReadWrite);
  TMemoryStream bytes;
  bytes.CopyFrom(section, kMapSize);
  bytes.SetPosition(0);
  LoadTableFromCsv(map, bytes, TCsvVariant::Map);
  // The module copies the whole declared size, yet the bytes after the map's text add no records,
  // as the count of three shows.
  ASSERT_EQ(map.RecordCount(), 3);
  ASSERT_TRUE(map.Locate("Ident", "DATA"));
  // OpenValueA with true yields the decompressed data, which must equal the original lines.
  EXPECT_EQ(TCalcDataFiler::OpenValueA(map, true)->ReadRest(), lines);
  ASSERT_TRUE(map.Locate("Ident", "ADRESSLONG"));
  EXPECT_EQ(map.FieldByName("ValueB").AsString(), "Firma\xACStra\xDF" "e 1");
  sp::testing::AddMapRecord(map, "ACTION", "", "WRITE");

  const std::string saved = TableToCsv(map, TCsvVariant::Map);
  const std::string zeros(kMapSize, '\0');
  // The whole section is zeroed before the new text goes in at position 0, so nothing of an older,
  // longer text stays behind it.
  section.SetPosition(0);
  section.WriteBuffer(zeros.data(), kMapSize);
  section.SetPosition(0);
  section.WriteBuffer(saved.data(), static_cast<int64_t>(saved.size()));
  section.Close();

  // The host reads what came back.
  TMemTable back;
  sp::testing::DefineMapFields(back);
  // The host parses the full section, zero tail included.
  LoadTableFromCsv(back, std::string_view(host.View(), kMapSize), TCsvVariant::Map);
  EXPECT_EQ(back.RecordCount(), 4);
  ASSERT_TRUE(back.Locate("Ident", "ACTION"));
  EXPECT_EQ(back.FieldByName("ValueB").AsString(), "WRITE");
  // Saving again must give the module's text byte for byte.
  EXPECT_EQ(TableToCsv(back, TCsvVariant::Map), saved);
}

}  // namespace
}  // namespace sp
