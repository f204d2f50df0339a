// The clerk's article search in the "Ergebnis" tab: reading 100,000 articles
// from the article table once, then one search per keystroke of a few
// queries typed letter by letter, with the slowest keystroke. Prints
// milliseconds.
// Usage: search_bench [ARTICLES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bencharticles.h"
#include "import/articlecatalog.h"
#include "import/articletable.h"
#include "platform/filesys.h"
#include "support/files.h"
#include "support/texttools.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::stoi(argv[1]) : 100000;
  const std::string folder = sp::TempFolder("search_bench") + sp::NewGuidText() + "/";
  sp::MakeFolderPath(folder);
  sp::bench::MakeArticleFile(folder, count, false);

  auto start = std::chrono::steady_clock::now();
  sp::TArticleTable table(folder);
  const sp::TArticleCatalog catalog(table.AllArticles());
  std::printf("read %zu articles: %.1f ms\n", catalog.Count(), MillisecondsSince(start));

  double slowest = 0, total = 0;
  int keystrokes = 0;
  for (const std::string query : {"artikel 99999", "a-1999", "zz no such article", "ARTIKEL 4"}) {
    for (size_t length = 1; length <= query.size(); ++length) {
      start = std::chrono::steady_clock::now();
      const size_t found = catalog.Search(query.substr(0, length), 500).size();
      const double took = MillisecondsSince(start);
      slowest = std::max(slowest, took);
      total += took;
      ++keystrokes;
      if (found > 500) return 1;
    }
  }
  std::printf("search: %d keystrokes, mean %.2f ms, slowest %.2f ms\n", keystrokes, total / keystrokes, slowest);
  sp::DeleteFolderTree(folder, true);
  return 0;
}
