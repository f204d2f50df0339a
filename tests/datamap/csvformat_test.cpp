/*
 * Tests TableToCsv, SaveTableToCsv and LoadTableFromCsv in the two CSV variants of TMemTable. Map
 * writes the data map as a header of field names and one comma-ended line per record, escaping
 * text values with % sequences. Reading Map text matches header names to fields, adds records and
 * ignores definition blocks. Store writes a definition block of fields and indexes before the
 * records; reading it rebuilds the fields and replaces the records. A bad line raises an
 * EMemTableError whose kind and byte offset FaultOf returns, while the table stays as it was.
 */
#include "datamap/csvformat.h"

#include <gtest/gtest.h>

#include "testing/mapfixture.h"
#include "testing/readfault.h"
#include "testing/storetext.h"
#include "datamap/fieldcodec.h"
#include "support/formatting.h"

namespace sp {
namespace {

using sp::testing::AddMapRecord;
using sp::testing::DefineMapFields;
using sp::testing::DefineStoreFields;

// Fields are separated by | and records by newlines, null variants show as <null> and other values
// in the Fixed format, so tables compare as strings.
std::string Dump(const TMemTable& table) {
  std::string out;
  for (int r = 0; r < table.RecordCount(); ++r) {
    for (int f = 0; f < table.FieldCount(); ++f) {
      const TFieldValue& v = table.Record(r)[static_cast<size_t>(f)];
      out += std::holds_alternative<std::monostate>(v)
                 ? "<null>"
                 : ValueToText(table.FieldDef(f).DataType, v, TValueFormats::Fixed);
      out += '|';
    }
    out += '\n';
  }
  return out;
}

// Null cells are written empty and text is quoted. In ValueB, CR, LF, quote, % and NUL become %c,
// %n, a doubled quote, %% and %0.
TEST(MapCsv, WritesHeaderAndRecordsByteForByte) {
  TMemTable table;
  DefineMapFields(table);
  AddMapRecord(table, "ConnectPath", "", "/srv/orders");
  AddMapRecord(table, "INTERN", "abc", "");
  AddMapRecord(table, "ZZTEXT", "", std::string("Zeile 1\r\nZeile \"2\"\n100%\0", 24));
  EXPECT_EQ(TableToCsv(table, TCsvVariant::Map),
            "\"Ident\",\"ValueA\",\"ValueB\",\r\n"
            "\"ConnectPath\",,\"/srv/orders\",\r\n"
            "\"INTERN\",\"A)V8\",,\r\n"
            "\"ZZTEXT\",,\"Zeile 1%c%nZeile \"\"2\"\"%n100%%%0\",\r\n");
}

// All 256 byte values go in both fields, with short ValueA blobs of 1 to 7 bytes and a record with
// ValueA null but ValueB empty. Loading then writing again must give the first text unchanged.
TEST(MapCsv, TextAndBinaryValuesRoundTrip) {
  TMemTable table;
  DefineMapFields(table);
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  AddMapRecord(table, "ValueB with CR LF % and quote", "", "a\rb\nc%d\"e");
  AddMapRecord(table, "bytes", allBytes, allBytes);
  for (size_t n = 1; n <= 7; ++n) AddMapRecord(table, "len" + std::to_string(n), allBytes.substr(200, n), "");
  table.Append();
  table.FieldByName("Ident").SetAsString("empty");
  table.FieldByName("ValueB").SetAsString("");
  table.Post();

  const std::string text = TableToCsv(table, TCsvVariant::Map);
  TMemTable loaded;
  DefineMapFields(loaded);
  LoadTableFromCsv(loaded, text, TCsvVariant::Map);
  EXPECT_EQ(Dump(loaded), Dump(table));
  EXPECT_EQ(TableToCsv(loaded, TCsvVariant::Map), text);
  ASSERT_TRUE(loaded.Locate("Ident", "ValueB with CR LF % and quote"));
  EXPECT_EQ(loaded.FieldByName("ValueB").AsString(), "a\rb\nc%d\"e");
}

// Header names match in any case and the unknown third column is dropped. An empty line adds
// nothing, and a lone LF or CR CR LF also ends a line. A line without its last comma still loads,
// and the trailing NULs end the text.
TEST(MapCsv, ReadingCutsLinesAtRunsOfBreaksAndZeros) {
  std::string section =
      "\"IDENT\",\"valueb\",\"Unknown\",\r\n\r\n"
      "\"Netto\",\"1\",\"skipped\",\n"
      "\"Screen\",\"2\"\r\r\n"
      "\"ADRESSNAME\",\"M\xFC" "ller\",\"x\",";
  section.append(1000, '\0');
  TMemTable table;
  DefineMapFields(table);
  LoadTableFromCsv(table, section, TCsvVariant::Map);
  EXPECT_EQ(Dump(table),
            "Netto|<null>|1|\n"
            "Screen|<null>|2|\n"
            "ADRESSNAME|<null>|M\xFC" "ller|\n");
  EXPECT_EQ(table.RecNo(), 0);
}

// A bare value is taken as it is, an empty cell is null and "" is an empty string. Text after a
// closing quote is dropped and an unclosed quote runs to the line end. Missing cells stay null,
// and an unknown sequence like %x is kept.
TEST(MapCsv, CellForms) {
  TMemTable table;
  DefineMapFields(table);
  LoadTableFromCsv(table,
                   "\"Ident\",\"ValueA\",\"ValueB\",\r\n"
                   "bare,,\"\",\r\n"            // bare value, null, empty
                   "\"q\"\"uote\"junk,\"A)V8\r\n"  // junk after a quote; quote never closed
                   "\"only one\"\r\n"
                   "\"esc\",\"\",\"%0%n%c%%%x\",\r\n",
                   TCsvVariant::Map);
  EXPECT_EQ(Dump(table),
            "bare|<null>||\n"
            "q\"uote|abc|<null>|\n"
            "only one|<null>|<null>|\n"
            "esc||" + std::string("\0\n\r%%x", 6) + "|\n");
}

// Loading adds to the records already there; text of only NULs, or a header with no lines after
// it, adds nothing.
TEST(MapCsv, AddsToTheTableAndNeedsNoHeaderForAnEmptySection) {
  TMemTable table;
  DefineMapFields(table);
  AddMapRecord(table, "first", "", "1");
  LoadTableFromCsv(table, std::string(1000000, '\0'), TCsvVariant::Map);
  LoadTableFromCsv(table, "\"Ident\",\"ValueA\",\"ValueB\",\r\n", TCsvVariant::Map);
  EXPECT_EQ(table.RecordCount(), 1);
  LoadTableFromCsv(table, "\"Ident\",\"ValueA\",\"ValueB\",\r\n\"second\",,\"2\",\r\n", TCsvVariant::Map);
  EXPECT_EQ(Dump(table), "first|<null>|1|\nsecond|<null>|2|\n");
}

// In Map the version line and TABLEDEF block are skipped, even the Cursor type Store refuses. The
// map keeps its three fields, and the header after the block still applies.
TEST(MapCsv, ADefinitionBlockDoesNotRedefineTheMap) {
  TMemTable table;
  DefineMapFields(table);
  LoadTableFromCsv(table,
                   "\"@@FILE VERSION@@\",\"251\"\r\n\"@@TABLEDEF START@@\"\r\n\"X=Cursor,0\"\r\n"
                   "\"@@TABLEDEF END@@\"\r\n\"Ident\",\"ValueB\",\r\n\"k\",\"v\",\r\n",
                   TCsvVariant::Map);
  EXPECT_EQ(table.FieldCount(), 3);
  EXPECT_EQ(Dump(table), "k|<null>|v|\n");
}

// Default regional settings here write 19,5, 01.02.2026 and True, and reading with them gives back
// the same values.
TEST(MapCsv, FloatsAndDatesFollowTheRegionalSettings) {
  FormatSettings() = TFormatSettings();
  TMemTable table;
  table.AddField("Sum", TFieldType::ftFloat);
  table.AddField("Day", TFieldType::ftDate);
  table.AddField("Ok", TFieldType::ftBoolean);
  table.Append();
  table.FieldByName("Sum").SetAsFloat(19.5);
  table.FieldByName("Day").SetAsString("01.02.2026");
  table.FieldByName("Ok").SetAsBoolean(true);
  table.Post();
  const std::string text = TableToCsv(table, TCsvVariant::Map);
  EXPECT_EQ(text, "\"Sum\",\"Day\",\"Ok\",\r\n\"19,5\",\"01.02.2026\",\"True\",\r\n");
  TMemTable loaded;
  loaded.AddField("Sum", TFieldType::ftFloat);
  loaded.AddField("Day", TFieldType::ftDate);
  loaded.AddField("Ok", TFieldType::ftBoolean);
  LoadTableFromCsv(loaded, text, TCsvVariant::Map);
  EXPECT_EQ(Dump(loaded), Dump(table));
}

TEST(StoreCsv, WritesTheDefinitionBlockByteForByte) {
  TMemTable store;
  DefineStoreFields(store);
  store.Append();
  store.FieldByName("DATA").SetAsString("abc");
  store.FieldByName("HASH").SetAsString("D41D8CD98F00B204E9800998ECF8427E");
  store.Post();
  EXPECT_EQ(TableToCsv(store, TCsvVariant::Store), kOneEntryStoreText);
}

// Loading the Store text drops the unrelated Other field and its record, creating DATA as a blob
// and a 50-wide string field.
TEST(StoreCsv, ReadingRecreatesTheFieldsAndReplacesTheRecords) {
  TMemTable store;
  store.AddField("Other", TFieldType::ftInteger);
  store.Append();
  store.FieldByName("Other").SetAsInteger(5);
  store.Post();
  LoadTableFromCsv(store, kOneEntryStoreText, TCsvVariant::Store);
  ASSERT_EQ(store.FieldCount(), 2);
  EXPECT_EQ(store.FieldDef(0).Name, "DATA");
  EXPECT_EQ(store.FieldDef(0).DataType, TFieldType::ftBlob);
  EXPECT_EQ(store.FieldDef(1).DataType, TFieldType::ftString);
  EXPECT_EQ(store.FieldDef(1).Size, 50);
  EXPECT_EQ(Dump(store), "abc|D41D8CD98F00B204E9800998ECF8427E|\n");
  EXPECT_EQ(TableToCsv(store, TCsvVariant::Store), kOneEntryStoreText);
}

// The display name and edit mask are quoted inside the quoted line, so their quotes double twice.
// The index line lists DESC and UNIQ for its set options. Date-times are written 04/03/2026
// 05:06:07 for 4 March, unlike the dotted dates of Map.
TEST(StoreCsv, EveryDefinitionDetailRoundTrips) {
  FormatSettings() = TFormatSettings();
  TMemTable table;
  TFieldDef def;
  def.Name = "Amount";
  def.DataType = TFieldType::ftCurrency;
  def.DisplayName = "Betrag \"netto\"";
  def.EditMask = "#,##0.00";
  def.DisplayWidth = 12;
  def.Required = true;
  def.ReadOnly = true;
  def.Visible = false;
  def.Kind = TFieldKind::fkInternalCalc;
  def.DefaultExpression = "'0'";
  table.AddField(def);
  table.AddField("When", TFieldType::ftDateTime);
  table.IndexDefs().push_back({"ByWhen", "When;Amount", "Nach Datum", true, false, false, true});
  TDateTime when = 0, time = 0;
  ASSERT_TRUE(EncodeDate(2026, 3, 4, when));
  ASSERT_TRUE(EncodeTime(5, 6, 7, 0, time));
  table.Append();
  table.FieldByName("When").SetAsDateTime(when + time);
  table.Post();
  table.Append();
  table.FieldByName("When").SetAsDateTime(when);
  table.Post();
  table.Edit();
  table.IndexDefs();  // structure reads stay possible while editing
  table.Cancel();

  const std::string text = TableToCsv(table, TCsvVariant::Store);
  EXPECT_NE(text.find("\"Amount=Currency,0,\"\"Betrag \"\"\"\"netto\"\"\"\"\"\",\"\"#,##0.00\"\",12,REQ,RO,INV,"
                      "InternalCalc,\"\"'0'\"\"\"\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\"When=DateTime,0,\"\"When\"\",\"\"\"\",10,Data,\"\"\"\"\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"ByWhen=When;Amount,Nach Datum,DESC,UNIQ\"\r\n"), std::string::npos);
  EXPECT_NE(text.find(",\"04/03/2026 05:06:07\",\r\n"), std::string::npos);
  EXPECT_NE(text.find(",\"04/03/2026\",\r\n"), std::string::npos);

  TMemTable loaded;
  LoadTableFromCsv(loaded, text, TCsvVariant::Store);
  ASSERT_EQ(loaded.FieldCount(), 2);
  const TFieldDef& back = loaded.FieldDef(0);
  EXPECT_EQ(back.DisplayName, def.DisplayName);
  EXPECT_EQ(back.EditMask, def.EditMask);
  EXPECT_EQ(back.DisplayWidth, 12);
  EXPECT_TRUE(back.Required && back.ReadOnly && !back.Visible);
  EXPECT_EQ(back.Kind, TFieldKind::fkInternalCalc);
  EXPECT_EQ(back.DefaultExpression, "'0'");
  ASSERT_EQ(loaded.IndexDefs().size(), 1u);
  EXPECT_TRUE(loaded.IndexDefs()[0].Descending && loaded.IndexDefs()[0].Unique);
  EXPECT_FALSE(loaded.IndexDefs()[0].CaseInsensitive);
  EXPECT_EQ(TableToCsv(loaded, TCsvVariant::Store), text);
}

// Every name in the list, the lower-case "string" included, fails as BadValue at the definition
// line's offset.
TEST(StoreCsv, RefusedTypesNameTheTypeAndTheLine) {
  for (const char* type : {"Unknown", "Cursor", "Reference", "DataSet", "Blubb", "string"}) {
    const std::string line = "\"X=" + std::string(type) + ",0,\"\"X\"\",\"\"\"\",10,Data,\"\"\"\"\"";
    TMemTable table;
    DefineStoreFields(table);
    // The definition line, after the 22 bytes of the block's start.
    EXPECT_EQ(FaultOf<EMemTableError>([&] {
                LoadTableFromCsv(table, "\"@@TABLEDEF START@@\"\r\n" + line + "\r\n\"@@TABLEDEF END@@\"\r\n",
                                 TCsvVariant::Store);
              }),
              (TFaultPlace{TReadFaultKind::BadValue, 22, ""}))
        << type;
    EXPECT_EQ(table.FieldCount(), 2) << "a failed load leaves the table as it was";
  }
}

// The second record line holds 70000, beyond SmallInt, and starts 6 bytes after the header, past
// the line "1" and CR LF. The other cases have a non-numeric size, no name, a name repeated in
// other case (the first definition line is 14 bytes) or an unknown kind. The kept record shows a
// failed load commits nothing, not even the valid "1".
TEST(StoreCsv, BadInputFailsCleanlyAndChangesNothing) {
  const std::string header = "\"@@TABLEDEF START@@\"\r\n\"N=SmallInt,0\"\r\n\"@@TABLEDEF END@@\"\r\n\"N\",\r\n";
  const std::string start = "\"@@TABLEDEF START@@\"\r\n";
  // Each fault is at the start of its line.
  const struct {
    std::string text;
    size_t offset;
  } cases[] = {
      {header + "\"1\",\r\n\"70000\",\r\n", header.size() + 6},
      {start + "\"N=String,big\"\r\n", start.size()},
      {start + "\"=String,1\"\r\n", start.size()},
      {start + "\"A=String,1\"\r\n\"a=Blob\"\r\n", start.size() + 14},  // the name twice
      {start + "\"A=String,1,\"\"A\"\",\"\"\"\",1,Nowhere\"\r\n", start.size()},
  };
  for (const auto& c : cases) {
    TMemTable table;
    DefineStoreFields(table);
    table.Append();
    table.FieldByName("HASH").SetAsString("kept");
    table.Post();
    EXPECT_EQ(FaultOf<EMemTableError>([&] { LoadTableFromCsv(table, c.text, TCsvVariant::Store); }),
              (TFaultPlace{TReadFaultKind::BadValue, static_cast<int64_t>(c.offset), ""}))
        << c.text;
    EXPECT_EQ(Dump(table), "<null>|kept|\n");
  }
}

TEST(StoreCsv, ValuesCannotOutgrowTheirText) {
  // Many fields and many one-byte lines would make millions of values.
  std::string text = "\"@@TABLEDEF START@@\"\r\n";
  for (int i = 0; i < 1000; ++i) text += "\"F" + std::to_string(i) + "=String,1\"\r\n";
  text += "\"@@TABLEDEF END@@\"\r\n\"F0\",\r\n";
  for (int i = 0; i < 20000; ++i) text += "x\n";
  TMemTable table;
  // 1000 fields times 20000 lines would be 20 million values from 40,000 bytes of record lines;
  // the load stops with TooLarge and creates no fields.
  EXPECT_EQ(FaultOf<EMemTableError>([&] { LoadTableFromCsv(table, text, TCsvVariant::Store); }).kind,
            TReadFaultKind::TooLarge);
  EXPECT_EQ(table.FieldCount(), 0);
}

// Loads read from the stream's current position and saves write at it: a stream at its end loads
// nothing, and "#" stays in front of the saved text. The last load runs with an appended record
// pending and must throw.
TEST(StoreCsv, StreamsLoadAndSaveFromTheirPosition) {
  TMemTable store;
  DefineStoreFields(store);
  TMemoryStream stream(std::string("junk"));
  stream.SetPosition(4);
  LoadTableFromCsv(store, stream, TCsvVariant::Store);  // nothing after the position
  EXPECT_TRUE(store.IsEmpty());
  TMemoryStream file{std::string(kOneEntryStoreText)};
  LoadTableFromCsv(store, file, TCsvVariant::Store);
  TMemoryStream out;
  out.WriteText("#");
  SaveTableToCsv(store, out, TCsvVariant::Store);
  EXPECT_EQ(out.Bytes(), "#" + std::string(kOneEntryStoreText));
  store.Append();
  EXPECT_THROW(LoadTableFromCsv(store, file, TCsvVariant::Store), EMemTableError);
}

}  // namespace
}  // namespace sp
