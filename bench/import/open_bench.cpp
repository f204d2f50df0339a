// Opening a workbook in the import form until its first sheet and its rules
// (stored or, with nothing stored, proposed from its headers) are painted,
// and the module's peak memory with it open. In the same run the workbook
// reader alone loads the file (through TImportWorkbook, as xlsdump loads it
// before it prints), so the two are compared on the same machine state.
// Runs offscreen.
//
// Usage: open_bench WORKBOOK [runs]   (default 5). Goals: the open under 1 s
// and within 1.5x of the reader's load; the peak memory under 3x the file's
// size plus the empty module's own peak.
#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/importworkbook.h"
#include "import/ui/importwindow.h"
#include "platform/dispatcher.h"
#include "support/ui/qtdispatcher.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The process's peak resident set so far, in KiB.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

long FileKiB(const std::string& name) {
  std::ifstream file(name, std::ios::binary | std::ios::ate);
  return static_cast<long>(file.tellg()) / 1024;
}

double Best(std::vector<double> times) { return *std::min_element(times.begin(), times.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: open_bench WORKBOOK [runs]\n");
    return 2;
  }
  const std::string workbook = std::filesystem::absolute(argv[1]).string();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  sp::TQtDispatcher dispatcher;
  sp::InstallDispatcher(&dispatcher);

  long emptyPeak = 0;
  std::vector<double> opens, loads;
  int rules = 0;
  // Without an order the store lies in the current folder: an empty one in a
  // scratch folder, so every open proposes.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("open_bench." + std::to_string(std::time(nullptr)));
  std::filesystem::create_directories(scratch / "DazirAzaortStore");
  std::filesystem::current_path(scratch);
  {
    // No relay: the form runs without a host, as its tests do.
    sp::TFFunction1 form({0, 2, "", -1});
    form.show();
    QApplication::processEvents();
    emptyPeak = PeakKiB();
    for (int run = 0; run < runs; ++run) {
      form.ImportSession().WorkbookFileName = workbook;
      const Clock::time_point start = Clock::now();
      form.OpenWorkbook();
      sp::TSheetGrid* first = form.SheetGrid(0);
      if (!first) {
        std::fprintf(stderr, "no sheet opened\n");
        return 1;
      }
      first->viewport()->repaint();
      form.findChild<QTableView*>(QStringLiteral("DG"))->viewport()->repaint();
      opens.push_back(Seconds(start));
      rules = form.RuleGrid().RowCount() - form.RuleGrid().FixedRows();
    }
  }
  std::filesystem::remove_all(scratch);
  const long openPeak = PeakKiB();
  for (int run = 0; run < runs; ++run) {
    const Clock::time_point start = Clock::now();
    sp::TImportWorkbook alone;
    alone.Open(workbook);
    loads.push_back(Seconds(start));
  }
  sp::InstallDispatcher(nullptr);

  const double open = Best(opens), load = Best(loads);
  const long fileKiB = FileKiB(workbook);
  std::printf("workbook            %s (%ld KiB)\n", workbook.c_str(), fileKiB);
  std::printf("open until shown    %.3f s (best of %d), %d rule rows\n", open, runs, rules);
  std::printf("reader load alone   %.3f s (best of %d)   ratio %.2f (goal <= 1.5)\n", load, runs, open / load);
  std::printf("peak memory         empty module %ld KiB, with workbook %ld KiB\n", emptyPeak, openPeak);
  std::printf("workbook's share    %ld KiB = %.2f x file size (goal < 3)\n", openPeak - emptyPeak,
              static_cast<double>(openPeak - emptyPeak) / static_cast<double>(fileKiB));
  return 0;
}
