// "Übernehmen" without a window: 65,000 source rows, each looked up by
// article number and, when that fails, by short description, in an article
// table of 100,000 records; the lines then fill an order-lines grid. Runs
// once with an article file that has indexes on ARTN and BZK and once with
// one that has none. Each run opens the table anew (as each transfer does).
// Prints the fastest and the median run. Goal: under 1 s.
//
// Usage: transfer_bench [runs]   (default 5); the article files are made in
// the folder transfer_bench.tmp/ of the current folder and removed after.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bencharticles.h"
#include "benchworkbook.h"
#include "datagrid/griddata.h"
#include "frame/orderlines.h"
#include "import/articletable.h"
#include "import/transfer.h"
#include "platform/filesys.h"

namespace {

constexpr int kSourceRows = 65000;
constexpr int kArticles = 100000;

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
  const std::vector<sp::TImportRule> rules = sp::bench::SupplierRules("Bestellung", kSourceRows);

  std::printf("%d source rows, %d articles, %d runs each\n", kSourceRows, kArticles, runs);
  TFigures floor;
  for (int run = 0; run < runs; ++run) Run(workbook, rules, [] { return std::make_unique<TNoArticles>(); }, floor);
  Print("no lookup (floor)", floor);
  for (const bool indexed : {true, false}) {
    sp::bench::MakeArticleFile(folder, kArticles, indexed);
    TFigures figures;
    for (int run = 0; run < runs; ++run) {
      Run(workbook, rules, [&] { return std::make_unique<sp::TArticleTable>(folder); }, figures);
    }
    Print(indexed ? "indexed file" : "file without index", figures);
  }
  sp::RemoveTree(folder);
  return 0;
}
