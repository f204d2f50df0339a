/*
 * Tests TRulesStore, which keeps the rule rows of each layout key as one entry of a table. The
 * table is stored in the file Excel.txt in the CSV store form, with a blob field DATA and a string
 * field HASH that holds the key. Every save re-reads the file and keeps at most 501 entries in
 * insertion order. It then replaces the file under a lock file. A file the store cannot trust is
 * ignored, and a dated copy of it is kept beside the new one.
 */
#include "import/rulesstore.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "datamap/csvformat.h"
#include "import/layoutkey.h"
#include "platform/filelock.h"
#include "platform/filesys.h"
#include "platform/stream.h"
#include "support/files.h"
#include "support/text1252.h"
#include "support/texttools.h"
#include "testing/programrun.h"
#include "testing/scratchfolder.h"
#include "testing/storetext.h"

namespace sp {
namespace {

// Compared field by field, so a whole store can be checked against a list of expected entries.
struct TEntry {
  std::string key;
  std::string rows;
  bool operator==(const TEntry&) const = default;
};
using TEntries = std::vector<TEntry>;

// Lets gtest print entries in failure messages as key:rows.
void PrintTo(const TEntry& entry, std::ostream* os) { *os << entry.key << ":" << entry.rows; }

// Holds the same fields in the same order as the store's table: DATA first, then HASH with size
// 50. Both EntriesOf overloads depend on this order, reading value 0 as the rows and value 1 as
// the key.
TMemTable StoreTable() {
  TMemTable table;
  table.AddField("DATA", TFieldType::ftBlob);
  table.AddField("HASH", TFieldType::ftString, 50);
  return table;
}

// Writes entries in the store's own form, so the file is one the store reads as trusted.
std::string StoreText(const TEntries& entries) {
  TMemTable table = StoreTable();
  for (const auto& entry : entries) table.AddRecord({entry.rows, entry.key});
  return TableToCsv(table, TCsvVariant::Store);
}

// Each value is read with std::get, which throws if a record holds no string there.
TEntries EntriesOf(const TMemTable& table) {
  TEntries entries;
  for (int record = 0; record < table.RecordCount(); ++record) {
    const auto& values = table.Record(record);
    entries.push_back({std::get<std::string>(values[1]), std::get<std::string>(values[0])});
  }
  return entries;
}

// Parses store text into the same table form, so the bytes of the file can be compared as entries.
TEntries EntriesOf(const std::string& text) {
  TMemTable table = StoreTable();
  LoadTableFromCsv(table, text, TCsvVariant::Store);
  return EntriesOf(table);
}

// Entries K<first> .. K<last - 1>, each with the rows "rows<i>".
TEntries Numbered(int first, int last) {
  // With first equal to last the list is empty; Numbered(0, 3) gives K0, K1 and K2.
  TEntries entries;
  for (int i = first; i < last; ++i) entries.push_back({"K" + std::to_string(i), "rows" + std::to_string(i)});
  return entries;
}

// Writes without the flush of the atomic writer, for the many files of one test.
void WritePlain(const std::string& path, std::string_view bytes) {
  // OpenFile reports its failure in error, and the assertion prints it.
  int error = 0;
  const int fd = OpenFile(path, TFileOpen::Truncate, error);
  ASSERT_GE(fd, 0) << error;
  THandleStream(fd).WriteText(bytes);
}

class RulesStoreTest : public ::testing::Test {
 protected:
  // The store takes its file name in ANSI, while the scratch folder gives UTF-8.
  std::string StorePath() const { return Utf8ToAnsi(scratch_ / "Excel.txt"); }
  std::string StoreBytes() const { return Content(scratch_ / "Excel.txt"); }
  void WriteStore(std::string_view bytes) const { WritePlain(scratch_ / "Excel.txt", bytes); }
  // Names of the copies kept of unreadable store files.
  std::vector<std::string> KeptCopies() const {
    std::vector<std::string> copies;
    // Testing rfind at position 0 checks that the name starts with the prefix.
    for (const auto& name : Names(scratch_.Path())) {
      if (name.rfind("Excel.unreadable-", 0) == 0) copies.push_back(name);
    }
    return copies;
  }

  TScratchFolder scratch_;
};

// One entry saved under the key of an empty layout must give exactly the bytes of
// kOneEntryStoreText, which fixes the file's header, definition block and record form.
TEST_F(RulesStoreTest, WritesTheStoreFormOfTheTable) {
  TRulesStore store(StorePath());
  ASSERT_TRUE(store.SaveRulesForLayout(LayoutKey(""), "abc"));
  EXPECT_EQ(StoreBytes(), kOneEntryStoreText);
}

// The key depends on the order of the sheet names, so Tabelle2, Tabelle1 finds nothing. A store
// file that does not exist loads as no rules, not as an error.
TEST_F(RulesStoreTest, LayoutsWithTheSameSheetNamesShareTheirRules) {
  const std::string key = LayoutKey(std::vector<std::string>{"Tabelle1", "Tabelle2"});
  ASSERT_TRUE(TRulesStore(StorePath()).SaveRulesForLayout(key, "rows of the layout"));

  TRulesStore store(StorePath());
  EXPECT_EQ(store.LoadRulesForLayout(LayoutKey(std::vector<std::string>{"Tabelle1", "Tabelle2"})),
            "rows of the layout");
  EXPECT_EQ(store.LoadRulesForLayout(LayoutKey(std::vector<std::string>{"Tabelle2", "Tabelle1"})), std::nullopt);
  EXPECT_EQ(store.LoadRulesForLayout(LayoutKey(std::vector<std::string>{"Neu"})), std::nullopt);
  EXPECT_EQ(TRulesStore(Utf8ToAnsi(scratch_ / "missing.txt")).LoadRulesForLayout(key), std::nullopt);
}

// Further layouts under the same sheet names take numbered suffixes, so the
// layout key itself still finds the first entry.
TEST_F(RulesStoreTest, NewEntriesOfALayoutTakeTheFirstFreeSuffix) {
  const std::string key = LayoutKey(std::vector<std::string>{"Tabelle1"});
  // key + "X" and key + "-x" start with the key but carry no numbered suffix. The first save
  // therefore still takes the bare key, and the later saves take -2 and then -3.
  WriteStore(StoreText({{key + "X", "other layout"}, {"K1", "k1"}, {key + "-x", "not a suffix"}}));
  TRulesStore store(StorePath());
  EXPECT_EQ(store.SaveNewLayoutEntry(key, "first"), key);
  EXPECT_EQ(store.SaveNewLayoutEntry(key, "second"), key + "-2");
  EXPECT_EQ(store.SaveNewLayoutEntry(key, "third"), key + "-3");
  // Saving under a suffixed key replaces that entry only; the bare key still loads "first".
  ASSERT_TRUE(store.SaveRulesForLayout(key + "-2", "second again"));
  EXPECT_EQ(store.LoadRulesForLayout(key), "first");

  // EntriesOfLayout gives the bare key and its numbered suffixes, in file order, and skips the
  // look-alike keys.
  const std::vector<TStoreEntry> entries = TRulesStore(StorePath()).EntriesOfLayout(key);
  std::vector<std::pair<std::string, std::string>> found;
  for (const TStoreEntry& entry : entries) found.emplace_back(entry.Key, entry.Rows);
  EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                       {key, "first"}, {key + "-2", "second again"}, {key + "-3", "third"}}));
  // A four-character suffix on the key must still fit the 50-character HASH field.
  EXPECT_LE(key.size() + 4, 50u);
  EXPECT_TRUE(TRulesStore(Utf8ToAnsi(scratch_ / "missing.txt")).EntriesOfLayout(key).empty());
}

// When a file holds more than 500 entries, the oldest go first until 500 remain, and only then is
// a new key appended. So 503 entries lose K0..K2 and end with NEW. Re-saving a key replaces its
// rows in place. A key dropped as the oldest, such as K0 among 501 entries, comes back at the end.
TEST_F(RulesStoreTest, KeepsAtMost501EntriesInInsertionOrder) {
  const struct {
    const char* name;
    int entries;      // K0 .. K<entries - 1> in the file
    const char* key;  // saved with the rows "new"
    TEntries expected;
  } cases[] = {
      {"500 entries: a new layout is appended", 500, "NEW", [] {
         TEntries e = Numbered(0, 500);
         e.push_back({"NEW", "new"});
         return e;
       }()},
      {"501 entries: the oldest goes first", 501, "NEW", [] {
         TEntries e = Numbered(1, 501);
         e.push_back({"NEW", "new"});
         return e;
       }()},
      {"503 entries written elsewhere: down to 500 first", 503, "NEW", [] {
         TEntries e = Numbered(3, 503);
         e.push_back({"NEW", "new"});
         return e;
       }()},
      {"100,000 entries written elsewhere: down to 500 first", 100000, "NEW", [] {
         TEntries e = Numbered(99500, 100000);
         e.push_back({"NEW", "new"});
         return e;
       }()},
      {"re-saving keeps the entry's place", 3, "K1", {{"K0", "rows0"}, {"K1", "new"}, {"K2", "rows2"}}},
      {"501 entries: re-saving keeps the place after the oldest went", 501, "K250", [] {
         TEntries e = Numbered(1, 501);
         e[249].rows = "new";
         return e;
       }()},
      {"501 entries: the oldest, re-saved, comes back at the end", 501, "K0", [] {
         TEntries e = Numbered(1, 501);
         e.push_back({"K0", "new"});
         return e;
       }()},
  };
  for (const auto& c : cases) {
    WriteStore(StoreText(Numbered(0, c.entries)));
    TRulesStore store(StorePath());
    ASSERT_TRUE(store.SaveRulesForLayout(c.key, "new")) << c.name;
    EXPECT_EQ(EntriesOf(StoreBytes()), c.expected) << c.name;
    // The table the store holds after saving must match the file it wrote.
    EXPECT_EQ(EntriesOf(store.Table()), c.expected) << c.name;
  }
}

// A definition block with other display names, sizes or more fields: the
// entries are kept and written back under the store's own definition, so the
// file reads again (a header naming DATA twice would not).
TEST_F(RulesStoreTest, AForeignDefinitionIsWrittenBackAsTheStoresOwn) {
  // Builds a definition block by hand from this header and tail; each case supplies the HASH field
  // and any further fields between them.
  const std::string head =
      "\"@@FILE VERSION@@\",\"251\"\r\n\"@@TABLEDEF START@@\"\r\n"
      "\"DATA=Blob,0,\"\"DATA\"\",\"\"\"\",20,Data,\"\"\"\"\"\r\n";
  const std::string tail = "\"@@INDEXDEF START@@\"\r\n\"@@INDEXDEF END@@\"\r\n\"@@TABLEDEF END@@\"\r\n";
  const struct {
    const char* name;
    std::string file;
    TEntries expected;
  } cases[] = {
      {"HASH shown as DATA, no entry yet",
       head + "\"HASH=String,50,\"\"DATA\"\",\"\"\"\",50,Data,\"\"\"\"\"\r\n" + tail + "\"DATA\",\"DATA\",\r\n",
       {{"NEW", "new"}}},
      {"another size and a further field",
       head + "\"HASH=String,10,\"\"HASH\"\",\"\"\"\",10,Data,\"\"\"\"\"\r\n"
              "\"NOTE=String,5,\"\"NOTE\"\",\"\"\"\",5,Data,\"\"\"\"\"\r\n" +
           tail + "\"DATA\",\"HASH\",\"NOTE\",\r\n\"A)V8\",\"K0\",\"x\",\r\n",
       {{"K0", "abc"}, {"NEW", "new"}}},
  };
  // Takes the part of the standard file before its first record, that is the store's own header
  // and definition block. Each rewritten file must start with it.
  const std::string standard = std::string(kOneEntryStoreText).substr(0, std::string(kOneEntryStoreText).find("\"A)V8\""));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStore(c.file);
    ASSERT_TRUE(TRulesStore(StorePath()).SaveRulesForLayout("NEW", "new"));
    EXPECT_EQ(EntriesOf(StoreBytes()), c.expected);
    EXPECT_EQ(StoreBytes().substr(0, standard.size()), standard);
    // A foreign definition is read, not treated as unreadable, so no copy is kept.
    EXPECT_TRUE(KeptCopies().empty());
  }
}

// A save with no load before it still reads the file, so K0..K2 survive and NEW is appended.
TEST_F(RulesStoreTest, SavingWithoutLoadingKeepsTheOtherLayouts) {
  WriteStore(StoreText(Numbered(0, 3)));
  ASSERT_TRUE(TRulesStore(StorePath()).SaveRulesForLayout("NEW", "new"));
  TEntries expected = Numbered(0, 3);
  expected.push_back({"NEW", "new"});
  EXPECT_EQ(EntriesOf(StoreBytes()), expected);
}

// The save merges with the file as it is now, not as it was at load time. So K2, written after the
// load, is kept, and K0 gets its new rows.
TEST_F(RulesStoreTest, SavingKeepsWhatOthersWroteSinceLoading) {
  WriteStore(StoreText(Numbered(0, 2)));
  TRulesStore store(StorePath());
  EXPECT_EQ(store.LoadRulesForLayout("K1"), "rows1");
  WriteStore(StoreText(Numbered(0, 3)));  // another workstation adds K2

  ASSERT_TRUE(store.SaveRulesForLayout("K0", "new"));
  EXPECT_EQ(EntriesOf(StoreBytes()), (TEntries{{"K0", "new"}, {"K1", "rows1"}, {"K2", "rows2"}}));
}

// The reader's handle, opened before the save, still reads the old bytes. This means the save
// wrote a new file in place of the old one rather than writing into it.
TEST_F(RulesStoreTest, ReplacesTheFileInsteadOfWritingIntoIt) {
  const std::string old = StoreText(Numbered(0, 3));
  WriteStore(old);
  // A reader that opened the old file goes on reading the old bytes.
  int error = 0;
  const int fd = OpenFile(scratch_ / "Excel.txt", TFileOpen::Read, error);
  ASSERT_GE(fd, 0) << error;
  THandleStream reader(fd);

  ASSERT_TRUE(TRulesStore(StorePath()).SaveRulesForLayout("NEW", "new"));
  EXPECT_EQ(reader.ReadRest(), old);
  EXPECT_EQ(EntriesOf(StoreBytes()).size(), 4u);
  // No temporary file left; the lock file stays.
  EXPECT_EQ(Names(scratch_.Path()), (std::vector<std::string>{"Excel.txt", "Excel.txt.lock"}));
}

// Two modules saving into one store at once, in two processes, many times:
// every layout's entry survives, and a writer that cannot get the lock in
// time gives up instead of waiting for ever. What is lost: nothing.
TEST_F(RulesStoreTest, TwoProcessesSavingAtOnceLoseNoEntry) {
  // Each writer saves 150 keys with its own prefix, 300 in all. That is below the 501-entry limit,
  // so none is pushed out, and every key must appear exactly once with the rows "rows of <key>".
  constexpr int kRounds = 150;
  testing::TProgram first(SP_STORE_WRITER_PATH, {scratch_ / "Excel.txt", "A", std::to_string(kRounds)});
  testing::TProgram second(SP_STORE_WRITER_PATH, {scratch_ / "Excel.txt", "B", std::to_string(kRounds)});
  const testing::TProgramRun firstRun = first.Wait();
  const testing::TProgramRun secondRun = second.Wait();
  EXPECT_EQ(firstRun.status, 0) << firstRun.err;
  EXPECT_EQ(secondRun.status, 0) << secondRun.err;
  std::set<std::string> keys;
  for (const TEntry& entry : EntriesOf(StoreBytes())) {
    EXPECT_EQ(entry.rows, "rows of " + entry.key);
    keys.insert(entry.key);
  }
  for (const char* prefix : {"A", "B"}) {
    for (int i = 0; i < kRounds; ++i) EXPECT_EQ(keys.count(prefix + std::to_string(i)), 1u) << prefix << i;
  }
  EXPECT_EQ(keys.size(), 2u * kRounds);

  // A holder that keeps the lock: saving gives up after its patience.
  TFileLock holder;
  // While this lock is held, the save must return false and leave the file's bytes as they were.
  // Once the lock is released, the same save succeeds.
  ASSERT_EQ(holder.Acquire(scratch_ / "Excel.txt.lock", 0600, 0), 0);
  const std::string before = StoreBytes();
  EXPECT_FALSE(TRulesStore(StorePath()).SaveRulesForLayout("C", "c"));
  EXPECT_EQ(StoreBytes(), before);
  holder.Release();
  EXPECT_TRUE(TRulesStore(StorePath()).SaveRulesForLayout("C", "c"));
}

TEST_F(RulesStoreTest, AnUntrustedFileIsIgnoredAndKeptBesideTheNewOne) {
  const std::string valid = StoreText(Numbered(0, 3));
  // Searching back from three bytes before the end skips the final line break. Adding 2 then gives
  // the start of K2's record line.
  const size_t lastLine = valid.rfind("\r\n", valid.size() - 3) + 2;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut inside the definition block", valid.substr(0, valid.find("HASH=String") + 6)},
      {"cut after the definition block", valid.substr(0, valid.find("\"DATA\",\"HASH\""))},
      {"cut inside an entry's rows", valid.substr(0, lastLine + 3)},
      {"cut inside an entry's key", valid.substr(0, valid.size() - 5)},
      {"cut after an entry's key", valid.substr(0, valid.size() - 3)},
      {"cut after an entry's rows", valid.substr(0, valid.rfind(",\"K2\"") + 1)},
      {"garbage", "\x01\x02 nothing {{{ \xff\"\r\n"},
      {"rows in a text field", ReplaceTextAll(valid, "DATA=Blob", "DATA=Memo")},
      {"an unknown field type", ReplaceTextAll(valid, "HASH=String", "HASH=Strange")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied for each case, so KeptCopies counts only the copy this case makes.
    for (const auto& name : Names(scratch_.Path())) RemoveFile(scratch_ / name);
    WriteStore(c.bytes);

    TRulesStore store(StorePath());
    // Nothing from the untrusted file is loaded. The save then writes a store holding only the new
    // entry, and one copy that keeps the original bytes under a name as long as the date and time
    // pattern.
    EXPECT_EQ(store.LoadRulesForLayout("K0"), std::nullopt);
    ASSERT_TRUE(store.SaveRulesForLayout("NEW", "new"));
    EXPECT_EQ(EntriesOf(StoreBytes()), (TEntries{{"NEW", "new"}}));
    const auto copies = KeptCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Content(scratch_ / copies[0]), c.bytes);
    EXPECT_EQ(copies[0].size(), std::string("Excel.unreadable-yyyymmdd-hhnnss.txt").size()) << copies[0];
  }
}

// Entries loaded while the file was good are carried into the new file after the file turned bad.
// The garbage is kept as a copy.
TEST_F(RulesStoreTest, EntriesReadEarlierGoIntoTheNewFileWhenTheFileTurnsBad) {
  WriteStore(StoreText(Numbered(0, 2)));
  TRulesStore store(StorePath());
  EXPECT_EQ(store.LoadRulesForLayout("K0"), "rows0");
  WriteStore("garbage");
  ASSERT_TRUE(store.SaveRulesForLayout("NEW", "new"));
  EXPECT_EQ(EntriesOf(StoreBytes()), (TEntries{{"K0", "rows0"}, {"K1", "rows1"}, {"NEW", "new"}}));
  ASSERT_EQ(KeptCopies().size(), 1u);
  // A second bad file in the same second gets a name of its own.
  WriteStore("more garbage");
  ASSERT_TRUE(store.SaveRulesForLayout("NEW", "new"));
  EXPECT_EQ(KeptCopies().size(), 2u);
}

TEST_F(RulesStoreTest, ACutFileIsTrustedOnlyWithWholeEntries) {
  // The count 12 takes the literal's terminating zero byte as well, so K0's rows hold a quote, a
  // line break, a percent sign and a NUL. The entries also include empty rows and an empty key.
  const TEntries entries = {{"K0", std::string("rows \"0\"\r\n%", 12)}, {"K1", ""}, {"", "rows of no key"}};
  const std::string valid = StoreText(entries);
  // Every cut of the file, from empty to whole, must load only whole entries, and only in their
  // order. Whatever is read must be a leading part of the entries written.
  for (size_t length = 0; length <= valid.size(); ++length) {
    WriteStore(valid.substr(0, length));
    TRulesStore store(StorePath());
    store.LoadRulesForLayout("K0");
    const TEntries loaded = EntriesOf(store.Table());
    ASSERT_LE(loaded.size(), entries.size());
    EXPECT_EQ(loaded, TEntries(entries.begin(), entries.begin() + static_cast<long>(loaded.size())))
        << "cut at " << length;
  }
}

// StoreFolder appends the store folder with native delimiters and creates it. StoreFileName
// accepts a path with a trailing delimiter and names Excel.txt inside that folder.
TEST(StoreLocation, IsAFolderBelowTheDatabaseFolder) {
  TScratchFolder scratch;
  const std::string connectPath = Utf8ToAnsi(scratch / "Daten/Mandant 1");
  EXPECT_EQ(StoreFolder(connectPath), connectPath + NativeDelimiters("/DazirAzaortStore/"));
  EXPECT_TRUE(FolderExists(connectPath + "/DazirAzaortStore/"));
  EXPECT_EQ(StoreFileName(connectPath + "/"), connectPath + "/" + NativeDelimiters("DazirAzaortStore/Excel.txt"));
}

// An empty database folder raises an Exception with this message, and no store folder is created
// relative to the working directory.
TEST(StoreLocation, AnEmptyDatabaseFolderIsRefused) {
  ASSERT_FALSE(FolderExists("DazirAzaortStore/"));
  try {
    StoreFileName("");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Das Verzeichnis kann nicht erstellt werden");
  }
  EXPECT_FALSE(FolderExists("DazirAzaortStore/"));
}

}  // namespace
}  // namespace sp
