/*
 * Builds the import benches' SQLite article file and their single supplier rule. MakeArticleFile
 * drops any old file, inserts every row inside one transaction through one reused statement, and
 * only then adds the indexes. SupplierRules maps the workbook's columns A to I. Failures in
 * Execute end the program.
 */
#include "bencharticles.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

#include "platform/filesys.h"

namespace sp::bench {

namespace {

// Prints SQLite's message, or a generic text when there is none, and exits with 1.
void Execute(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
    std::exit(1);
  }
}

}  // namespace

void MakeArticleFile(const std::string& folder, int count, bool indexed) {
  MakeFolder(folder);
  const std::string file = folder + "/artikelmain.db";
  RemoveFile(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  Execute(db, "CREATE TABLE artikelmain (ID INTEGER PRIMARY KEY, ARTN TEXT, BZK TEXT, VKEU REAL, ME TEXT)");
  // One transaction for all rows; without it, each insert would commit on its own.
  Execute(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO artikelmain (ARTN, BZK, VKEU, ME) VALUES (?1, ?2, ?3, 'St')", -1, &insert, nullptr);
  for (int i = 0; i < count; ++i) {
    const std::string number = "A-" + std::to_string(i * 2);
    const std::string text = "Artikel " + std::to_string(i * 4 + 1);
    // SQLITE_TRANSIENT makes SQLite copy the strings, which are destroyed at the end of each
    // iteration.
    sqlite3_bind_text(insert, 1, number.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
    // For i = 25 the row is "A-50", "Artikel 101", 2.5.
    sqlite3_bind_double(insert, 3, i / 10.0);
    sqlite3_step(insert);
    // Reset lets the same prepared statement run again with new bindings.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Execute(db, "COMMIT");
  if (indexed) Execute(db, "CREATE INDEX i_artn ON artikelmain (ARTN); CREATE INDEX i_bzk ON artikelmain (BZK)");
  sqlite3_close(db);
}

std::vector<TImportRule> SupplierRules(const std::string& sheet, int rows) {
  TImportRule rule;
  rule[rcSheet] = sheet;
  rule[rcFromRow] = "2";
  // The data starts on row 2, so 65,000 rows end on row 65001.
  rule[rcToRow] = std::to_string(rows + 1);
  rule[rcPos] = "A";
  rule[rcStock] = "B";
  rule[rcUnit] = "C";
  rule[rcDescription1] = "D";
  rule[rcDescription2] = "E,(Nr. )";
  rule[rcArticleNumber] = "F";
  rule[rcLongText] = "G";
  rule[rcPrice] = "H( EUR)";
  rule[rcDiscount] = "I";
  rule[rcIgnoreWords] = "Summe,\xDC" "bertrag";
  return {rule};
}

}  // namespace sp::bench
