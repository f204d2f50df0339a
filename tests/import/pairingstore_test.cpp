// The article pairings beside the rules store: round trip, several entries,
// a new entry's start,
// two processes pairing at once, a held lock, an unreadable file, and a
// file of 100,000 pairings.
#include "import/pairingstore.h"

#include <gtest/gtest.h>

#include <string>

#include "datamap/csvformat.h"
#include "platform/filelock.h"
#include "platform/filesys.h"
#include "support/text1252.h"
#include "testing/programrun.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

// Each test runs in a fresh scratch folder. FilePath gives the pairings file's path as the store
// is opened with it, passed through Utf8ToAnsi. FileBytes reads the file raw, so tests can check
// the exact bytes that were written.
class PairingStoreTest : public ::testing::Test {
 protected:
  std::string FilePath() const { return Utf8ToAnsi(scratch_ / "Zuordnung.txt"); }
  std::string FileBytes() const { return Content(scratch_ / "Zuordnung.txt"); }

  TScratchFolder scratch_;
};

// The pairings file is the sibling of the rules store file: "/db/DazirAzaortStore/Excel.txt" maps
// to "Zuordnung.txt" in the same folder.
TEST(PairingFile, LiesBesideTheRulesStore) {
  EXPECT_EQ(PairingFileName("/db/DazirAzaortStore/Excel.txt"), "/db/DazirAzaortStore/Zuordnung.txt");
}

// Pairings are kept per entry key. Pairing "A-1" again under "K" replaces 17 with 20, while "A-1"
// under "K-2" keeps 99. Each check opens a fresh store, so it reads what reached the file rather
// than what one store object holds.
TEST_F(PairingStoreTest, PairsAreKeptPerEntryAndReplacedInTheirPlace) {
  TPairingStore store(FilePath());
  EXPECT_TRUE(store.PairingsOfEntry("K").empty());
  ASSERT_TRUE(store.Pair("K", "A-1", "17"));
  ASSERT_TRUE(store.Pair("K", Ansi("Dübel Ø 10"), "18"));
  ASSERT_TRUE(store.Pair("K-2", "A-1", "99"));
  ASSERT_TRUE(store.Pair("K", "A-1", "20"));
  EXPECT_EQ(TPairingStore(FilePath()).PairingsOfEntry("K"), (TPairings{{"A-1", "20"}, {Ansi("Dübel Ø 10"), "18"}}));
  EXPECT_EQ(TPairingStore(FilePath()).PairingsOfEntry("K-2"), (TPairings{{"A-1", "99"}}));
  const std::string bytes = FileBytes();
  // Rows are quoted, end in a comma and CRLF, and follow a header row. The replaced "K","A-1" row
  // still comes straight after the header, so a replacement keeps the row where it was.
  EXPECT_NE(bytes.find("\"HASH\",\"TEXT\",\"ID\",\r\n\"K\",\"A-1\",\"20\",\r\n"), std::string::npos) << bytes;

  ASSERT_TRUE(store.Unpair("K", "A-1"));
  EXPECT_EQ(TPairingStore(FilePath()).PairingsOfEntry("K"), (TPairings{{Ansi("Dübel Ø 10"), "18"}}));
  const std::string unpaired = FileBytes();
  // Unpairing a text that has no pairing returns false and leaves the file's bytes as they were.
  EXPECT_FALSE(store.Unpair("K", "A-1"));
  EXPECT_EQ(FileBytes(), unpaired);
  EXPECT_EQ(TPairingStore(FilePath()).PairingsOfEntry("K-2"), (TPairings{{"A-1", "99"}}));
}

// A new entry takes exactly the pairings held for it, in the order of their
// texts, whatever an entry of its key left; other entries keep theirs. What
// it holds already is not written again.
TEST_F(PairingStoreTest, ANewEntryStartsWithExactlyItsPairings) {
  // StartEntry replaces all of K-2's pairings: "Alt" goes, "A-1" moves from 17 to 19, "B-2" is
  // added, and K's own "A-1"=5 is untouched.
  TPairingStore store(FilePath());
  ASSERT_TRUE(store.Pair("K-2", "A-1", "17"));
  ASSERT_TRUE(store.Pair("K", "A-1", "5"));
  ASSERT_TRUE(store.Pair("K-2", "Alt", "18"));
  ASSERT_TRUE(store.StartEntry("K-2", {{"B-2", "20"}, {"A-1", "19"}}));
  EXPECT_EQ(TPairingStore(FilePath()).PairingsOfEntry("K-2"), (TPairings{{"A-1", "19"}, {"B-2", "20"}}));
  EXPECT_EQ(TPairingStore(FilePath()).PairingsOfEntry("K"), (TPairings{{"A-1", "5"}}));
  const std::string bytes = FileBytes();
  // B-2 was given before A-1, yet the K-2 rows are written sorted by text, after the K row.
  EXPECT_NE(bytes.find("\"K\",\"A-1\",\"5\",\r\n\"K-2\",\"A-1\",\"19\",\r\n\"K-2\",\"B-2\",\"20\",\r\n"),
            std::string::npos)
      << bytes;

  // The lock is held elsewhere with a zero timeout. StartEntry still returns true when K-2 already
  // holds the same pairings in another order, or when new K-3 is given none. Only the call that
  // would change the file (K-3 with one pairing) fails, and the bytes stay as they were.
  TFileLock holder;
  ASSERT_EQ(holder.Acquire(scratch_ / "Zuordnung.txt.lock", 0600, 0), 0);
  EXPECT_TRUE(store.StartEntry("K-2", {{"A-1", "19"}, {"B-2", "20"}}));
  EXPECT_TRUE(store.StartEntry("K-3", {}));
  EXPECT_FALSE(store.StartEntry("K-3", {{"A-1", "1"}}));
  EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(PairingStoreTest, TwoProcessesPairingAtOnceLoseNothing) {
  constexpr int kRounds = 100;
  testing::TProgram first(SP_STORE_WRITER_PATH, {scratch_ / "Zuordnung.txt", "A", std::to_string(kRounds), "pairs"});
  testing::TProgram second(SP_STORE_WRITER_PATH, {scratch_ / "Zuordnung.txt", "B", std::to_string(kRounds), "pairs"});
  const testing::TProgramRun firstRun = first.Wait();
  const testing::TProgramRun secondRun = second.Wait();
  EXPECT_EQ(firstRun.status, 0) << firstRun.err;
  EXPECT_EQ(secondRun.status, 0) << secondRun.err;
  const TPairings pairings = TPairingStore(FilePath()).PairingsOfEntry("L");
  EXPECT_EQ(pairings.size(), 2u * kRounds);
  for (const char* prefix : {"A", "B"})
    for (int i = 0; i < kRounds; ++i) {
      const std::string text = prefix + std::to_string(i);
      // The count check keeps at() from throwing on a lost text. A lost pairing then shows as a
      // mismatch against an empty ID.
      EXPECT_EQ(pairings.count(text) ? pairings.at(text) : "", "id " + text);
    }

  // While another holder has the lock, Pair returns false and writes nothing.
  TFileLock holder;
  ASSERT_EQ(holder.Acquire(scratch_ / "Zuordnung.txt.lock", 0600, 0), 0);
  const std::string before = FileBytes();
  EXPECT_FALSE(TPairingStore(FilePath()).Pair("L", "C", "c"));
  EXPECT_EQ(FileBytes(), before);
}

// Two damaged files are tried: the valid file with its last four bytes cut off, and bytes that are
// not CSV at all. Each reads as holding no pairing. A later Pair then starts the file afresh,
// holding only the new pairing. Each damaged file is kept aside, giving two copies.
TEST_F(PairingStoreTest, AnUnreadableFileHoldsNoPairingAndIsKeptAside) {
  TPairingStore store(FilePath());
  ASSERT_TRUE(store.Pair("L", "A-1", "17"));
  const std::string whole = FileBytes();
  for (const std::string& bytes : {whole.substr(0, whole.size() - 4), std::string("\x01 garbage {{\xff\r\n")}) {
    ASSERT_EQ(ReplaceFileContent(scratch_ / "Zuordnung.txt", bytes), 0);
    EXPECT_TRUE(TPairingStore(FilePath()).PairingsOfEntry("L").empty());
    ASSERT_TRUE(TPairingStore(FilePath()).Pair("L", "B-2", "18"));
    EXPECT_EQ(TPairingStore(FilePath()).PairingsOfEntry("L"), (TPairings{{"B-2", "18"}}));
  }
  int copies = 0;
  // rfind from position 0 tests only for the prefix.
  for (const std::string& name : Names(scratch_.Path())) copies += name.rfind("Zuordnung.unreadable-", 0) == 0;
  EXPECT_EQ(copies, 2);
}

// Writes 100,000 rows in the store's CSV form directly, without Pair. The test checks that they
// all load, that the last row keeps its ID, and that re-pairing T5 replaces that row instead of
// adding one.
TEST_F(PairingStoreTest, AHundredThousandPairingsLoad) {
  TMemTable table;
  table.AddField("HASH", TFieldType::ftString, 50);
  table.AddField("TEXT", TFieldType::ftMemo);
  table.AddField("ID", TFieldType::ftString, 50);
  for (int i = 0; i < 100000; ++i) table.AddRecord({std::string("L"), "T" + std::to_string(i), std::to_string(i)});
  ASSERT_EQ(ReplaceFileContent(scratch_ / "Zuordnung.txt", TableToCsv(table, TCsvVariant::Store)), 0);
  TPairingStore store(FilePath());
  const TPairings pairings = store.PairingsOfEntry("L");
  ASSERT_EQ(pairings.size(), 100000u);
  EXPECT_EQ(pairings.at("T99999"), "99999");
  ASSERT_TRUE(store.Pair("L", "T5", "x"));
  EXPECT_EQ(TPairingStore(FilePath()).PairingsOfEntry("L").size(), 100000u);
}

}  // namespace
}  // namespace sp
