// "Übernehmen" without a window: 65,000 source rows, each looked up by
// article number and, when that fails, by short description, in an article
// table of 100,000 records; the lines then fill an order-lines grid. Runs
// once with an article file that has indexes on ARTN and BZK and once with
// one that has none. Each run opens the table anew (as each transfer does).
// Prints the fastest and the median run. Goal: under 1 s.
//
// Usage: transfer_bench [runs]   (default 5); the article files are made in
// the folder transfer_bench.tmp/ of the current folder and removed after.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_workbook.h"
#include "datagrid/griddata.h"
#include "frame/orderlines.h"
#include "import/articletable.h"
#include "import/transfer.h"
#include "platform/filesys.h"

namespace {

constexpr int kSourceRows = 65000;
constexpr int kArticles = 100000;

void Execute(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
    std::exit(1);
  }
}

// Articles "A-<n>" for every even n below 200,000 and short descriptions
// "Artikel <4i + 1>": of the workbook's lines about half are found by number,
// a further eighth by description.
void MakeArticleFile(const std::string& folder, bool indexed) {
  sp::MakeFolder(folder);
  const std::string file = folder + "/artikelmain.db";
  sp::RemoveFile(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  Execute(db, "CREATE TABLE artikelmain (ID INTEGER PRIMARY KEY, ARTN TEXT, BZK TEXT, VKEU REAL, ME TEXT)");
  Execute(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO artikelmain (ARTN, BZK, VKEU, ME) VALUES (?1, ?2, ?3, 'St')", -1, &insert, nullptr);
  for (int i = 0; i < kArticles; ++i) {
    const std::string number = "A-" + std::to_string(i * 2);
    const std::string text = "Artikel " + std::to_string(i * 4 + 1);
    sqlite3_bind_text(insert, 1, number.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 3, i / 10.0);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Execute(db, "COMMIT");
  if (indexed) Execute(db, "CREATE INDEX i_artn ON artikelmain (ARTN); CREATE INDEX i_bzk ON artikelmain (BZK)");
  sqlite3_close(db);
}

std::vector<sp::TImportRule> Rules() {
  sp::TImportRule rule;
  rule[sp::rcSheet] = "Bestellung";
  rule[sp::rcFromRow] = "2";
  rule[sp::rcToRow] = std::to_string(kSourceRows + 1);
  rule[sp::rcPos] = "A";
  rule[sp::rcStock] = "B";
  rule[sp::rcUnit] = "C";
  rule[sp::rcDescription1] = "D";
  rule[sp::rcDescription2] = "E,(Nr. )";
  rule[sp::rcArticleNumber] = "F";
  rule[sp::rcLongText] = "G";
  rule[sp::rcPrice] = "H( EUR)";
  rule[sp::rcDiscount] = "I";
  rule[sp::rcIgnoreWords] = "Summe,\xDC" "bertrag";
  return {rule};
}

// The floor: the same transfer with a lookup that never finds anything.
class TNoArticles : public sp::IArticleLookup {
 public:
  std::optional<sp::TArticle> Find(sp::TArticleField, std::string_view) override { return std::nullopt; }
};

struct TFigures {
  std::vector<double> wall, cpu;  // milliseconds
  size_t lines = 0, found = 0;
};

// One transfer into a fresh order-lines grid; `open` gives the lookup.
template <typename OpenLookup>
void Run(const sp::TSupplierWorkbook& workbook, const std::vector<sp::TImportRule>& rules, OpenLookup&& open,
         TFigures& figures) {
  sp::TDataGridData grid;
  sp::DefineOrderLineColumns(grid);
  grid.UseSecondLine = true;
  const auto wallStart = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  auto articles = open();
  figures.lines = sp::TransferRules(rules, workbook.Texts(), *articles, 19, grid);
  figures.cpu.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
  figures.wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
  figures.found = 0;
  for (int row = 1; row < grid.RowCount(); ++row) figures.found += grid.Cell(0, row) == "*";
}

void Print(const char* name, TFigures& figures) {
  std::sort(figures.wall.begin(), figures.wall.end());
  std::sort(figures.cpu.begin(), figures.cpu.end());
  std::printf("%-20s %zu lines, %zu with article: wall fastest %.0f ms, median %.0f ms; cpu fastest %.0f ms\n", name,
              figures.lines, figures.found, figures.wall.front(), figures.wall[figures.wall.size() / 2],
              figures.cpu.front());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string folder = "transfer_bench.tmp";
  const sp::TSupplierWorkbook workbook(kSourceRows);
  const std::vector<sp::TImportRule> rules = Rules();

  std::printf("%d source rows, %d articles, %d runs each\n", kSourceRows, kArticles, runs);
  TFigures floor;
  for (int run = 0; run < runs; ++run) Run(workbook, rules, [] { return std::make_unique<TNoArticles>(); }, floor);
  Print("no lookup (floor)", floor);
  for (const bool indexed : {true, false}) {
    MakeArticleFile(folder, indexed);
    TFigures figures;
    for (int run = 0; run < runs; ++run) {
      Run(workbook, rules, [&] { return std::make_unique<sp::TArticleTable>(folder); }, figures);
    }
    Print(indexed ? "indexed file" : "file without index", figures);
  }
  sp::RemoveTree(folder);
  return 0;
}
