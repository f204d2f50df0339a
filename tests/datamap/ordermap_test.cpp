// The order map's image in a real shared section, as host and module use it.
#include "datamap/ordermap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "datamap/csvformat.h"
#include "datamap/memorymappedstream.h"
#include "testing/mapfixture.h"
#include "testing/hostsection.h"

namespace sp {
namespace {

using sp::testing::AddMapRecord;

using sp::testing::THostSection;

// The map has exactly three fields: a 200-character Ident, a blob ValueA and a 200-character
// ValueB.
TEST(OrderMap, FieldsAreIdentValueAValueB) {
  TMemTable map;
  DefineOrderMapFields(map);
  ASSERT_EQ(map.FieldCount(), 3);
  EXPECT_EQ(map.FieldDef(0).Name, "Ident");
  EXPECT_EQ(map.FieldDef(0).DataType, TFieldType::ftString);
  EXPECT_EQ(map.FieldDef(0).Size, 200);
  EXPECT_EQ(map.FieldDef(1).Name, "ValueA");
  EXPECT_EQ(map.FieldDef(1).DataType, TFieldType::ftBlob);
  EXPECT_EQ(map.FieldDef(2).Name, "ValueB");
  EXPECT_EQ(map.FieldDef(2).DataType, TFieldType::ftString);
  EXPECT_EQ(map.FieldDef(2).Size, 200);
}

TEST(OrderMap, ImageRoundTripsThroughTheSectionAndEndsInZeros) {
  THostSection host(kOrderMapSize);
  TMemTable order;
  DefineOrderMapFields(order);
  // ValueB holds CR, LF, a literal %0, quotes and a lone percent sign, so escaping is exercised in
  // the image.
  AddMapRecord(order, "ValueB", "", "CR\r LF\n %0 \"quoted\" %");
  AddMapRecord(order, "DATA", std::string("\x00\x01\xFF", 3), "");
  // Every byte after the text is x unless the write clears it.
  host.Fill(std::string(kOrderMapSize, 'x'));  // garbage that a write must clear

  TMemoryMappedFileStream module(host.Name(), kOrderMapSize, TMemoryMappedFileStream::fmOpenReadWrite);
  WriteOrderMapImage(order, module);
  const std::string text = TableToCsv(order, TCsvVariant::Map);
  const std::string bytes = host.Bytes();
  EXPECT_EQ(bytes.substr(0, text.size()), text);
  // Everything after the CSV text must be zero.
  EXPECT_EQ(bytes.find_first_not_of('\0', text.size()), std::string::npos);

  TMemTable back;
  DefineOrderMapFields(back);
  ReadOrderMapImage(back, module);
  EXPECT_EQ(TableToCsv(back, TCsvVariant::Map), text);
}

TEST(OrderMap, ZeroSectionAndHeaderOnlyAddNothing) {
  // An empty section and a header without records both read as no records.
  for (const char* image : {"", "\"Ident\",\"ValueA\",\"ValueB\",\r\n"}) {
    THostSection host(kOrderMapSize);
    host.Fill(image);
    TMemTable map;
    DefineOrderMapFields(map);
    AddMapRecord(map, "kept", "", "1");
    TMemoryMappedFileStream module(host.Name(), kOrderMapSize, TMemoryMappedFileStream::fmOpenReadWrite);
    ReadOrderMapImage(map, module);
    // The record added before reading is still there afterwards.
    EXPECT_EQ(map.RecordCount(), 1) << image;
  }
}

// A map whose image is exactly `size` bytes: one record whose ValueB fills up.
TMemTable MapOfImageSize(size_t size) {
  TMemTable map;
  DefineOrderMapFields(map);
  AddMapRecord(map, "K", "", "v");
  const size_t base = TableToCsv(map, TCsvVariant::Map).size();
  map.First();
  map.Edit();
  // base already counts one v, so size - base + 1 characters make the image exactly size bytes;
  // e.g. base 30 and size 100 give 71 characters, 70 more than before. size must be at least base
  // - 1, or the size_t arithmetic wraps.
  map.FieldByName("ValueB").SetAsString(std::string(size - base + 1, 'v'));
  map.Post();
  EXPECT_EQ(TableToCsv(map, TCsvVariant::Map).size(), size);
  return map;
}

TEST(OrderMap, ExactlyTheSectionSizeIsWrittenOneByteMoreIsRefusedUntouched) {
  THostSection host(kOrderMapSize);
  {
    TMemoryMappedFileStream module(host.Name(), kOrderMapSize, TMemoryMappedFileStream::fmOpenReadWrite);
    WriteOrderMapImage(MapOfImageSize(kOrderMapSize), module);
  }
  const std::string full = host.Bytes();
  // A full image leaves no zero byte anywhere in the section.
  EXPECT_EQ(full.find('\0'), std::string::npos);
  {
    // A single value of nearly the section's size reads back whole.
    TMemoryMappedFileStream module(host.Name(), kOrderMapSize, TMemoryMappedFileStream::fmOpenReadWrite);
    TMemTable back;
    DefineOrderMapFields(back);
    ReadOrderMapImage(back, module);
    ASSERT_EQ(back.RecordCount(), 1);
    back.First();
    // The single ValueB fills nearly the whole section.
    EXPECT_GT(back.FieldByName("ValueB").AsString().size(), 999000u);
    EXPECT_EQ(TableToCsv(back, TCsvVariant::Map), full);
  }

  // Known content before the oversized write, so any change to it shows.
  host.Fill("earlier map");
  const std::string before = host.Bytes();
  TMemoryMappedFileStream module(host.Name(), kOrderMapSize, TMemoryMappedFileStream::fmOpenReadWrite);
  try {
    WriteOrderMapImage(MapOfImageSize(kOrderMapSize + 1), module);
    FAIL() << "no error";
  } catch (const EOrderMapError& e) {
    // The message text is compared exactly.
    EXPECT_EQ(e.Message(), "Auftragsdaten sind zu umfangreich");
  }
  // The refused write leaves the section byte for byte as it was.
  EXPECT_TRUE(host.Bytes() == before);
}

TEST(OrderMap, ASectionShorterThanDeclaredFailsBothWaysAndStaysUnchanged) {
  THostSection host(1000);
  host.Fill("\"Ident\",\"ValueA\",\"ValueB\",\r\n\"K\",,\"v\",\r\n");
  const std::string before = host.Bytes();
  // The declared size of 1000000 is opened against a 1000-byte section.
  TMemoryMappedFileStream module(host.Name(), kOrderMapSize, TMemoryMappedFileStream::fmOpenReadWrite);
  TMemTable map;
  DefineOrderMapFields(map);
  // Reading throws EStreamError, and the next line checks that it added no record.
  EXPECT_THROW(ReadOrderMapImage(map, module), EStreamError);
  EXPECT_EQ(map.RecordCount(), 0);
  AddMapRecord(map, "small", "", "1");
  // Writing throws too, and the section keeps its earlier bytes.
  EXPECT_THROW(WriteOrderMapImage(map, module), EStreamError);
  EXPECT_TRUE(host.Bytes() == before);
}

}  // namespace
}  // namespace sp
