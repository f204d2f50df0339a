/*
 * Tests the read-only article lookup over an artikelmain SQL database file, once for each of four
 * table layouts that differ in column types, indexes and collation. Each parameterized test writes
 * the layout's schema and the same seven rows into a scratch folder. Find looks up one article by
 * number, short text or id. AllArticles feeds a searchable catalog. Close releases the file so the
 * host can write to it. Two plain tests cover databases that cannot be opened and the order-line
 * transfer over a real table.
 */
#include "import/articletable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "import/articlecatalog.h"
#include "import/transfer.h"
#include "import/workbookfixture.h"
#include "platform/filesys.h"
#include "testing/scratchfolder.h"
#include "testing/sqlfile.h"

namespace sp {
namespace {

using ::sp::testing::ExecuteSql;

// The rows in insertion order; rowid 7 is inserted before rowid 5, both "X".
const char* const kRows = R"(
  INSERT INTO artikelmain (rowid, ID, ARTN, BZK, VKEU, EXTRA) VALUES
    (1, 1, 'A-100', 'Schraube', 0.35, 'e'),
    (2, 2, 'a-100', 'Mutter', 12.5, 'e'),
    (3, 3, 'A-100', 'Schraube', 9, 'e'),
    (4, 4, NULL, 'Nagel', NULL, 'e'),
    (7, '7b', 'X', 'Later', 1, 'e'),
    (5, '5b', 'X', 'Earlier', 2, 'e'),
    (6, 6, '4711', 'D)" "\xC3\xBC" R"(bel', 3, 'e');
)";

// One table layout under test. usesIndex is what UsesIndex must report for both the number and the
// short-text field.
struct TTableVariant {
  const char* name;
  const char* schema;
  bool usesIndex;
};

// The untyped layout has indexes yet expects no index use, and the case-blind layout expects index
// use. Lookups stay case-exact in every layout.
const TTableVariant kVariants[] = {
    {"without index", "CREATE TABLE artikelmain (ID INTEGER, EXTRA TEXT, ARTN TEXT, BZK VARCHAR(40), VKEU REAL);",
     false},
    {"with indexes",
     "CREATE TABLE artikelmain (ID INTEGER, EXTRA TEXT, ARTN TEXT, BZK VARCHAR(40), VKEU REAL);"
     "CREATE INDEX i_artn ON artikelmain (ARTN); CREATE INDEX i_bzk ON artikelmain (BZK);",
     true},
    {"with case-blind indexes",
     "CREATE TABLE artikelmain (ID INTEGER, EXTRA TEXT, ARTN TEXT COLLATE NOCASE, BZK TEXT COLLATE NOCASE, VKEU REAL);"
     "CREATE INDEX i_artn ON artikelmain (ARTN); CREATE INDEX i_bzk ON artikelmain (BZK);",
     true},
    {"untyped with indexes",
     "CREATE TABLE artikelmain (ID, EXTRA, ARTN, BZK, VKEU);"
     "CREATE INDEX i_artn ON artikelmain (ARTN); CREATE INDEX i_bzk ON artikelmain (BZK);",
     false},
};

class ArticleTableTest : public ::testing::TestWithParam<TTableVariant> {
 protected:
  void SetUp() override {
    // Every layout gets the same rows, run in one script right after its own schema.
    ExecuteSql(folder_ / "artikelmain.db", std::string(GetParam().schema) + kRows);
  }
  TScratchFolder folder_;
};

// Matches are exact, case-sensitive and over the whole text: "A-10" and a trailing space find
// nothing, and the empty number does not match the row whose number is NULL. Of the two "X" rows,
// the one first in rowid order wins (5, though it was inserted after 7). The umlaut is searched in
// Windows-1252 and found in the UTF-8 file. Ids compare as text, so "06" misses 6, and the NULL
// price reads as 0.
TEST_P(ArticleTableTest, FindsTheFirstExactMatchInTableOrder) {
  TArticleTable table(folder_.Path());
  EXPECT_EQ(table.UsesIndex(TArticleField::ArticleNumber), GetParam().usesIndex);
  EXPECT_EQ(table.UsesIndex(TArticleField::ShortText), GetParam().usesIndex);
  const struct {
    TArticleField field;
    std::string text;
    std::optional<std::string> id;
    double price;
  } cases[] = {
      {TArticleField::ArticleNumber, "A-100", "1", 0.35},
      {TArticleField::ArticleNumber, "a-100", "2", 12.5},
      {TArticleField::ArticleNumber, "A-10", std::nullopt, 0},
      {TArticleField::ArticleNumber, "A-100 ", std::nullopt, 0},
      {TArticleField::ArticleNumber, "X", "5b", 2},
      {TArticleField::ArticleNumber, "4711", "6", 3},
      {TArticleField::ArticleNumber, "", std::nullopt, 0},
      {TArticleField::ShortText, "Schraube", "1", 0.35},
      {TArticleField::ShortText, "SCHRAUBE", std::nullopt, 0},
      {TArticleField::ShortText, "Nagel", "4", 0},
      {TArticleField::ShortText, "D\xFC" "bel", "6", 3},
      {TArticleField::ShortText, "A-100", std::nullopt, 0},
      {TArticleField::Id, "5b", "5b", 2},
      {TArticleField::Id, "6", "6", 3},
      {TArticleField::Id, "06", std::nullopt, 0},
  };
  for (int pass = 0; pass < 2; ++pass) {  // the statements and the map are reused
    for (const auto& c : cases) {
      const std::optional<TArticle> found = table.Find(c.field, c.text);
      ASSERT_EQ(found.has_value(), c.id.has_value()) << c.text;
      if (!found) continue;
      EXPECT_EQ(found->Id, *c.id) << c.text;
      EXPECT_DOUBLE_EQ(found->Price, c.price) << c.text;
    }
  }
}

// Every article for the clerk's search, in table order; the search finds
// every word typed in the number or the short description, any letter case.
TEST_P(ArticleTableTest, ListsEveryArticleForTheSearch) {
  // The catalog holds all seven rows in rowid order, so index 5 is rowid 6 and index 3 is the row
  // with the NULL number, which shows as empty. Search needs every typed word in either field,
  // ignoring letter case, umlauts included. A blank query matches every article up to the limit.
  TArticleTable table(folder_.Path());
  const TArticleCatalog catalog(table.AllArticles());
  ASSERT_EQ(catalog.Count(), 7u);
  EXPECT_EQ(catalog.Article(5).ShortText, "D\xFC" "bel");  // rowid order
  EXPECT_EQ(catalog.Article(3).Number, "");
  // Maps the catalog's result indexes to article ids, keeping the order Search returned.
  const auto ids = [&](std::string_view query, size_t limit = 10) {
    std::vector<std::string> found;
    for (const size_t index : catalog.Search(query, limit)) found.push_back(catalog.Article(index).Id);
    return found;
  };
  using TIds = std::vector<std::string>;
  EXPECT_EQ(ids("a-100"), (TIds{"1", "2", "3"}));
  EXPECT_EQ(ids("schraube 100"), (TIds{"1", "3"}));
  EXPECT_EQ(ids("D\xDC" "BEL"), (TIds{"6"}));
  EXPECT_EQ(ids("100schraube"), TIds{});  // no word across number and description
  EXPECT_EQ(ids("  ", 2), (TIds{"1", "2"}));
}

// Lookups leave the file's bytes unchanged. After Close, a later Find also finds rows the host
// inserted meanwhile, by number and by short text.
TEST_P(ArticleTableTest, LeavesTheFileAloneAndTheHostWriting) {
  const std::string file = folder_ / "artikelmain.db";
  const std::string before = Content(file);
  TArticleTable table(folder_.Path());
  ASSERT_TRUE(table.Find(TArticleField::ArticleNumber, "A-100"));
  ASSERT_TRUE(table.Find(TArticleField::ShortText, "Mutter"));
  EXPECT_EQ(Content(file), before);
  // Closed, the table holds no lock (the write would fail as locked) and
  // sees the host's changes.
  table.Close();
  ExecuteSql(file, "INSERT INTO artikelmain (ID, ARTN, BZK, VKEU) VALUES (8, 'NEU', 'Neu', 1);");
  EXPECT_TRUE(table.Find(TArticleField::ArticleNumber, "NEU"));
  EXPECT_TRUE(table.Find(TArticleField::ShortText, "Neu"));
}

// Turns each layout's name into a test name by replacing every character that is not alphanumeric
// with '_', so "with case-blind indexes" becomes "with_case_blind_indexes".
INSTANTIATE_TEST_SUITE_P(Variants, ArticleTableTest, ::testing::ValuesIn(kVariants),
                         [](const auto& variant) {
                           std::string name = variant.param.name;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// Construction throws EDatabaseError whose message is the path prefix followed by the database's
// reason. A missing BZK column is already reported at construction, before any lookup. The file is
// removed before each case so that cases do not affect each other.
TEST(ArticleTable, ABadDatabaseCannotBeOpened) {
  TScratchFolder folder;
  const std::string file = folder / "artikelmain.db";
  const std::string prefix = "Article table " + file + " cannot be opened: ";
  const struct {
    const char* name;
    const char* sql;      // nullptr: no database
    const char* garbage;  // written instead, when not nullptr
    std::string reason;
  } cases[] = {
      {"missing", nullptr, nullptr, "unable to open database file"},
      {"not a database", nullptr, "this is not a database, just some text of some length.......", "file is not a database"},
      {"no table", "CREATE TABLE artikel (ID, ARTN, BZK, VKEU);", nullptr, "no such table: artikelmain"},
      {"no field", "CREATE TABLE artikelmain (ID, ARTN, VKEU);", nullptr, "no such column: BZK"},
  };
  for (const auto& c : cases) {
    RemoveFile(file);
    if (c.sql) ExecuteSql(file, c.sql);
    if (c.garbage) std::ofstream(file, std::ios::binary) << c.garbage;
    try {
      TArticleTable table(folder.Path());
      ADD_FAILURE() << c.name << ": opened";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(), prefix + c.reason) << c.name;
    }
  }
}

// The transfer over a real table: Windows-1252 texts meet the file's UTF-8,
// and one table serves two transfers with a host write between them.
TEST(ArticleTable, ServesTransfers) {
  TScratchFolder folder;
  const std::string file = folder / "artikelmain.db";
  ExecuteSql(file,
          "CREATE TABLE artikelmain (ID INTEGER, ARTN TEXT, BZK TEXT, VKEU REAL);"
          "CREATE INDEX i_artn ON artikelmain (ARTN);"
          "INSERT INTO artikelmain VALUES (5, '\xC3\x84-1', 'x', 2.5), (6, 'B-2', 'D\xC3\xBC" "bel', 0.125);");
  const TWorkbookFixture workbook({{"Liste", {{"\xC4-1", "Schraube"}, {"", "D\xFC" "bel"}, {"C-3", "Neu"}}}});
  TImportRule rule;
  rule[rcSheet] = "Liste";
  rule[rcFromRow] = "1";
  rule[rcToRow] = "3";
  rule[rcArticleNumber] = "A";
  rule[rcDescription1] = "B";
  TArticleTable table(folder.Path());
  const auto transfer = [&] {
    std::vector<std::string> found;
    const TDXFDataStack lines = BuildOrderLines({rule}, workbook.Texts(), table, 19);
    // Each line shows its marker, article id and unit price with a comma. An unmatched line has
    // none of them, leaving just the joining space.
    for (size_t i = 0; i < lines.Count(); ++i) found.push_back(lines[i].Marker + lines[i].ID_Artikel + " " + lines[i].Einzelbetrag);
    return found;
  };
  EXPECT_EQ(transfer(), (std::vector<std::string>{"*5 2,5", "*6 0,125", " "}));
  ExecuteSql(file, "INSERT INTO artikelmain VALUES (7, 'C-3', 'Neu', 3);");
  EXPECT_EQ(transfer(), (std::vector<std::string>{"*5 2,5", "*6 0,125", "*7 3"}));
}

}  // namespace
}  // namespace sp
