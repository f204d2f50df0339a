/*
 * Tests the in-memory table: insertion order and exact Locate, the browse, Edit and Insert states
 * with Post and Cancel, typed conversions through each field's text form, and blob streams bound
 * to an edit. Each test builds its own table, from DefineMapFields or from AddField, and moves the
 * cursor with First, Next, Last, Locate and Delete.
 */
#include "datamap/memtable.h"

#include <gtest/gtest.h>

#include "testing/mapfixture.h"
#include "support/formatting.h"

namespace sp {
namespace {

using sp::testing::AddMapRecord;
using sp::testing::DefineMapFields;

// Walks from the first record to Eof and so leaves the cursor past the last record; tests that
// need a position set it again afterwards.
std::string Idents(TMemTable& table) {
  std::string out;
  for (table.First(); !table.Eof(); table.Next()) out += table.FieldByName("Ident").AsString() + ";";
  return out;
}

TEST(MemTable, RecordsKeepInsertionOrderAndLocateIsExact) {
  TMemTable table;
  DefineMapFields(table);
  AddMapRecord(table, "b", "", "2");
  AddMapRecord(table, "a", "", "1");
  AddMapRecord(table, "B", "", "3");
  AddMapRecord(table, "a", "", "4");
  // Duplicate idents are kept as separate records.
  EXPECT_EQ(table.RecordCount(), 4);
  EXPECT_EQ(Idents(table), "b;a;B;a;");

  EXPECT_TRUE(table.Locate("Ident", "a"));
  // Locate stops at the first match: "a" is found at record 1 though record 3 holds it too.
  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_EQ(table.FieldByName("valueb").AsString(), "1");  // field names in any case
  EXPECT_TRUE(table.Locate("Ident", "B"));
  EXPECT_EQ(table.FieldByName("ValueB").AsString(), "3");
  // Values are compared with their case, so "A" finds nothing, while field names match in any
  // case.
  EXPECT_FALSE(table.Locate("Ident", "A"));
  EXPECT_EQ(table.RecNo(), 2);  // unchanged by the failed search
  // An unknown field name throws rather than making Locate return false.
  EXPECT_THROW(table.Locate("Nope", "a"), EMemTableError);
}

TEST(MemTable, EditPostCancelAndDelete) {
  TMemTable table;
  DefineMapFields(table);
  for (const char* key : {"k1", "k2", "k3"}) AddMapRecord(table, key, "", "x");

  ASSERT_TRUE(table.Locate("Ident", "k2"));
  table.Edit();
  EXPECT_EQ(table.State(), TTableState::Edit);
  table.FieldByName("ValueB").SetAsString("edited");
  table.Cancel();
  EXPECT_EQ(table.FieldByName("ValueB").AsString(), "x");
  table.Edit();
  table.FieldByName("ValueB").SetAsString("edited");
  table.Post();
  EXPECT_EQ(table.FieldByName("ValueB").AsString(), "edited");
  EXPECT_EQ(Idents(table), "k1;k2;k3;");

  // Moving on posts a modified buffer and drops an unmodified one.
  table.Append();
  table.FieldByName("Ident").SetAsString("k4");
  table.First();
  table.Append();
  table.First();
  EXPECT_EQ(Idents(table), "k1;k2;k3;k4;");

  table.First();
  while (table.RecordCount() > 2) table.Delete();
  EXPECT_EQ(Idents(table), "k3;k4;");
  table.Last();
  table.Delete();
  // Deleting the last record moves the cursor back to record 0, which is k3.
  EXPECT_EQ(table.RecNo(), 0);
  table.Delete();
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_TRUE(table.Eof());
  // Delete on an empty table throws.
  EXPECT_THROW(table.Delete(), EMemTableError);
}

TEST(MemTable, WritingNeedsTheEditStateAndAWritableField) {
  TMemTable table;
  DefineMapFields(table);
  TFieldDef locked;
  locked.Name = "Locked";
  locked.ReadOnly = true;
  table.AddField(locked);
  // Setting a value while browsing throws.
  EXPECT_THROW(table.FieldByName("Ident").SetAsString("x"), EMemTableError);
  table.Edit();  // on an empty table: a new record
  EXPECT_EQ(table.State(), TTableState::Insert);
  EXPECT_THROW(table.FieldByName("Locked").SetAsString("x"), EMemTableError);
  EXPECT_THROW(table.FieldByName("Missing"), EMemTableError);
  // A name that differs from Ident only in case is refused.
  EXPECT_THROW(table.AddField("ident", TFieldType::ftString, 10), EMemTableError);
  table.Cancel();
  // After Cancel the table browses again, and the reference type is refused.
  EXPECT_THROW(table.AddField("Ref", TFieldType::ftReference), EMemTableError);
}

TEST(MemTable, ValuesAreNeverCutToTheDeclaredSize) {
  TMemTable table;
  DefineMapFields(table);
  const std::string longText(500, 'L');
  AddMapRecord(table, "k", "", longText);
  // A value longer than the declared size is kept whole.
  EXPECT_EQ(table.FieldByName("ValueB").AsString(), longText);
}

TEST(MemTable, TypedFieldsConvertThroughTheirTextForms) {
  FormatSettings() = TFormatSettings();
  TMemTable table;
  table.AddField("I", TFieldType::ftSmallint);
  table.AddField("F", TFieldType::ftFloat);
  table.AddField("B", TFieldType::ftBoolean);
  table.AddField("D", TFieldType::ftDate);
  table.AddField("S", TFieldType::ftString, 20);
  table.Append();
  table.FieldByName("I").SetAsString("123");
  table.FieldByName("F").SetAsFloat(2.5);
  // Lower-case true is accepted; it reads back as True.
  table.FieldByName("B").SetAsString("true");
  table.FieldByName("D").SetAsString("24.12.2026");
  table.FieldByName("S").SetAsInteger(42);
  EXPECT_THROW(table.FieldByName("I").SetAsInteger(40000), EConvertError);
  EXPECT_THROW(table.FieldByName("B").SetAsString("ja"), EConvertError);
  table.Post();

  EXPECT_EQ(table.FieldByName("I").AsInteger(), 123);
  // Text forms follow the regional settings, so 2.5 reads as 2,5 and the date comes back with
  // dots.
  EXPECT_EQ(table.FieldByName("F").AsString(), "2,5");
  EXPECT_TRUE(table.FieldByName("B").AsBoolean());
  EXPECT_EQ(table.FieldByName("B").AsString(), "True");
  EXPECT_EQ(table.FieldByName("D").AsString(), "24.12.2026");
  EXPECT_EQ(table.FieldByName("S").AsInteger(), 42);
  EXPECT_DOUBLE_EQ(table.FieldByName("I").AsFloat(), 123.0);
  // A date has no integer form.
  EXPECT_THROW(table.FieldByName("D").AsInteger(), EConvertError);
  table.Edit();
  table.FieldByName("S").Clear();
  table.Post();
  EXPECT_TRUE(table.FieldByName("S").IsNull());
  // A null value reads as 0 through AsInteger.
  EXPECT_EQ(table.FieldByName("S").AsInteger(), 0);
}

TEST(MemTable, BlobStreamsReadCopiesAndWriteIntoTheEdit) {
  TMemTable table;
  DefineMapFields(table);
  const int valueA = table.FieldByName("ValueA").Index();
  table.Append();
  table.FieldByName("Ident").SetAsString("DATA");
  std::unique_ptr<TStream> writer = table.CreateBlobStream(valueA, TBlobStreamMode::Write);
  writer->WriteText("first ");
  table.Post();
  // The writer belongs to the edit that Post ended, so a later write throws.
  EXPECT_THROW(writer->WriteText("late"), EMemTableError);  // its edit is over
  writer.reset();

  table.Edit();
  // A new write stream starts from an empty value, so the earlier text is gone.
  writer = table.CreateBlobStream(valueA, TBlobStreamMode::Write);  // empties the value
  writer->WriteText("grid rows");
  writer->SetPosition(0);
  // Overwrites the first byte, turning the lower-case g into G and giving Grid rows.
  writer->WriteText("G");
  writer.reset();  // freed before Post: the bytes are already in the edit
  table.Post();

  std::unique_ptr<TStream> reader = table.CreateBlobStream(valueA, TBlobStreamMode::Read);
  EXPECT_EQ(reader->ReadRest(), "Grid rows");
  // A write stream needs an edit; the table is browsing after Post.
  EXPECT_THROW(table.CreateBlobStream(valueA, TBlobStreamMode::Write), EMemTableError);
  table.AddField("N", TFieldType::ftInteger);
  // Index 3 is the integer field N, which has no blob stream.
  EXPECT_THROW(table.CreateBlobStream(3, TBlobStreamMode::Read), EMemTableError);
}

}  // namespace
}  // namespace sp
