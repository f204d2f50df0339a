// "Prüfen" in the import form and the sheet preview's painting, offscreen.
// A supplier workbook of 65,000 rows (benchworkbook.h, written as a CSV
// file so the form opens it as a person would), an article file of 100,000
// articles with indexes on ARTN and BZK, and the rules in a rules store
// entry with 10,000 article pairings beside it, as the workbook finds them
// when opened again. Times:
//  - "Prüfen" (F5): the pairings read, the transfer with its report and the
//    tab "Ergebnis" filled and painted; with the entry's 10,000 pairings and
//    with none. Goal: under 1 s.
//  - reading the 10,000 pairings alone.
//  - scrolling the preview from top to bottom, each step rendering the
//    sheet grid's viewport into an image, without and with the rule's tints.
//    Goal: tinted as fast as plain.
// Prints the median and the fastest run, and the median CPU time.
//
// Usage: check_bench [runs]   (default 5); files go to check_bench.tmp/ of
// the current folder and are removed after.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "../common/runtiming.h"
#include "bencharticles.h"
#include "benchworkbook.h"
#include "import/articletable.h"
#include "import/layoutrules.h"
#include "import/pairingstore.h"
#include "import/rulegrid.h"
#include "import/rulesstore.h"
#include "import/transferreport.h"
#include "import/ui/importwindow.h"
#include "platform/dispatcher.h"
#include "platform/filesys.h"
#include "support/ui/qtdispatcher.h"

namespace {

constexpr int kSourceRows = 65000;
constexpr int kArticles = 100000;
constexpr int kPairings = 10000;
constexpr int kScrollSteps = 200;

// The workbook's texts as a ";"-separated Windows-1252 file; no text holds
// ";", a quote or a line break.
void WriteCsv(const sp::TSheetTexts& texts, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  for (int32_t row = 0; row < texts.RowCount(0); ++row) {
    for (int32_t column = 0; column < texts.ColCount(0); ++column) {
      if (column > 0) out << ';';
      out << texts.CellText(0, column, row);
    }
    out << "\r\n";
  }
}

// The preview from its first row to its last in kScrollSteps steps, each
// rendered as the window system would have it painted.
void ScrollThrough(sp::TSheetGrid& grid) {
  QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  QScrollBar& bar = *grid.verticalScrollBar();
  for (int step = 0; step <= kScrollSteps; ++step) {
    bar.setValue(bar.maximum() * step / kScrollSteps);
    grid.viewport()->render(&image);
  }
}

// Texts the article file lacks ("A-<odd>", bencharticles.h), each paired
// with an article of it; the workbook's lines name some 4,300 of them.
sp::TPairings BenchPairings() {
  sp::TPairings pairings;
  for (int i = 0; i < kPairings; ++i) pairings["A-" + std::to_string(2 * i + 1)] = std::to_string(i + 1);
  return pairings;
}

size_t LinesFoundByPairing(sp::TImportSession& session) {
  sp::TTransferReport report;
  session.CheckRules(report);
  size_t found = 0;
  for (const sp::TReportEntry& entry : report.Entries) found += entry.Article == sp::TArticleMatch::ByPairing;
  return found;
}

void Print(const char* name, const sp::bench::TFigures& figures) {
  std::printf("%-34s median %7.1f ms, fastest %7.1f ms, CPU median %7.1f ms\n", name, figures.median, figures.min,
              figures.cpuMedian);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  sp::TQtDispatcher dispatcher;
  sp::InstallDispatcher(&dispatcher);

  const std::string folder = "check_bench.tmp";
  sp::MakeFolder(folder);
  const std::string workbook = folder + "/Bestellung.csv";
  WriteCsv(sp::TSupplierWorkbook(kSourceRows).Texts(), workbook);
  sp::bench::MakeArticleFile(folder, kArticles, true);
  {
    // No relay: the form runs without a host, as its tests do.
    sp::TFFunction1 form({0, 2, "", -1});
    form.resize(1200, 800);
    form.show();
    sp::TImportSession& session = form.ImportSession();
    session.SetArticles(std::make_unique<sp::TArticleTable>(folder));
    session.Head().ConnectPath = folder;  // the rules store and the pairings go below it
    session.WorkbookFileName = workbook;
    form.OpenWorkbook();
    const std::vector<sp::TImportRule> rules = sp::bench::SupplierRules("Bestellung", kSourceRows);
    sp::TRulesStore store(sp::StoreFileName(folder));
    const std::optional<std::string> entry = sp::StoreWorkbookRules(store, session.Workbook(), {}, rules);
    sp::TPairingStore pairings(sp::PairingFileName(store.FileName()));
    if (!entry || !pairings.StartEntry(*entry, BenchPairings())) {
      std::fprintf(stderr, "the rules store or the pairings could not be written\n");
      return 1;
    }
    form.OpenWorkbook();
    sp::TSheetGrid* grid = form.SheetGrid(0);
    if (!grid || session.WorkbookRules().EntryKey != *entry) {
      std::fprintf(stderr, "the workbook did not open with the stored rules\n");
      return 1;
    }

    // The form's components, by their object names.
    auto* result = form.findChild<QWidget*>(QStringLiteral("TabSheet3"));
    auto* lines = form.findChild<QTableView*>(QStringLiteral("ResultLines"));
    auto* report = form.findChild<QTableView*>(QStringLiteral("ResultReport"));
    if (!result || !lines || !report) {
      std::fprintf(stderr, "the form has no result tab\n");
      return 1;
    }

    std::printf("%d source rows, %d articles (indexed file), %d runs each\n", kSourceRows, kArticles, runs);
    const auto checkTimes = [&] {
      return sp::bench::Time(runs, [&] {
        form.fcheckClick();
        result->repaint();
      });
    };
    const sp::bench::TFigures read = sp::bench::Time(runs, [&] { pairings.PairingsOfEntry(*entry); });
    const size_t paired = LinesFoundByPairing(session);
    const sp::bench::TFigures checkPaired = checkTimes();
    std::printf("\"Pr\xC3\xBC" "fen\": %d lines, %d report rows, %zu lines found by one of %d pairings\n",
                lines->model()->rowCount(), report->model()->rowCount(), paired, kPairings);
    if (!pairings.StartEntry(*entry, {})) return 1;
    const sp::bench::TFigures check = checkTimes();
    Print("Pruefen (F5), 10,000 pairings", checkPaired);
    Print("Pruefen (F5), no pairings", check);
    Print("reading 10,000 pairings", read);

    form.findChild<QTabWidget*>(QStringLiteral("PageControl2"))
        ->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("TabSheet1")));
    QApplication::processEvents();
    const sp::bench::TFigures tinted = sp::bench::Time(runs, [&] { ScrollThrough(*grid); });
    sp::RulesToGrid({}, form.RuleGrid());
    const bool plainHasTint = grid->CellTint(1, 3).has_value();
    const sp::bench::TFigures plain = sp::bench::Time(runs, [&] { ScrollThrough(*grid); });
    std::printf("preview %dx%d, %d scroll steps per run%s\n", grid->viewport()->width(), grid->viewport()->height(),
                kScrollSteps, plainHasTint ? " (tints left: plain run invalid)" : "");
    Print("scroll and paint, plain", plain);
    Print("scroll and paint, tinted", tinted);
  }
  sp::InstallDispatcher(nullptr);
  sp::RemoveTree(folder);
  return 0;
}
