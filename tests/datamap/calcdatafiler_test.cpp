/*
 * Checks TCalcDataFiler::OpenValueA, which returns a stream over the ValueA blob of the table's
 * current record, either as stored or passed through decompression. MapTable and AddValue build
 * records of the three map fields, and Zlib packs a value with CompressToStream so a compressed
 * record can sit beside a plain one.
 */
#include "datamap/calcdatafiler.h"

#include <gtest/gtest.h>

#include "datamap/compression.h"

namespace sp {
namespace {

// The three fields of the order data map.
TMemTable MapTable() {
  TMemTable table;
  table.AddField("Ident", TFieldType::ftString, 200);
  table.AddField("ValueA", TFieldType::ftBlob);
  table.AddField("ValueB", TFieldType::ftString, 200);
  return table;
}

void AddValue(TMemTable& table, const std::string& key, const std::string& bytes) {
  table.Append();
  table.FieldByName("Ident").SetAsString(key);
  table.FieldByName("ValueA").SetAsString(bytes);
  table.Post();
}

std::string Zlib(const std::string& bytes) {
  TMemoryStream source(bytes), destination;
  CompressToStream(source, destination);
  return destination.Bytes();
}

TEST(CalcDataFiler, OpenValueAGivesRawOrDecompressedBytes) {
  TMemTable table = MapTable();
  const std::string name = "Stadtwerke Musterstadt GmbH";
  AddValue(table, "ORGADRESSR_FULLNAME", Zlib(name));
  AddValue(table, "ORGADRESSL_FULLNAME", name);

  // OpenValueA works on the current record, so Locate decides which value is opened.
  ASSERT_TRUE(table.Locate("Ident", "ORGADRESSR_FULLNAME"));
  std::unique_ptr<TStream> raw = TCalcDataFiler::OpenValueA(table, false);
  EXPECT_EQ(raw->ReadRest(), Zlib(name));
  std::unique_ptr<TStream> plain = TCalcDataFiler::OpenValueA(table, true);
  EXPECT_EQ(plain->Position(), 0);
  EXPECT_EQ(plain->ReadRest(), name);

  // A value stored uncompressed comes back unchanged through decompression.
  ASSERT_TRUE(table.Locate("Ident", "ORGADRESSL_FULLNAME"));
  EXPECT_EQ(TCalcDataFiler::OpenValueA(table, true)->ReadRest(), name);
}

// A table lacking the ValueA field makes the call throw EMemTableError instead of returning a
// stream.
TEST(CalcDataFiler, ATableWithoutValueAIsAnError) {
  TMemTable table;
  table.AddField("Ident", TFieldType::ftString, 200);
  EXPECT_THROW(TCalcDataFiler::OpenValueA(table, true), EMemTableError);
}

}  // namespace
}  // namespace sp
