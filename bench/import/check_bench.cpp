// "Prüfen" in the import form and the sheet preview's painting, offscreen.
// A supplier workbook of 65,000 rows (bench_workbook.h, written as a CSV
// file so the form opens it as a person would) and an article file of
// 100,000 articles with indexes on ARTN and BZK. Times:
//  - "Prüfen" (F5): the transfer with its report and the tab "Ergebnis"
//    filled and painted. Goal: under 1 s.
//  - scrolling the preview from top to bottom, each step rendering the
//    sheet grid's viewport into an image, without and with the rule's tints.
//    Goal: tinted as fast as plain.
// Prints the median and the fastest run.
//
// Usage: check_bench [runs]   (default 5); files go to check_bench.tmp/ of
// the current folder and are removed after.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "../common/run_timing.h"
#include "bench_articles.h"
#include "bench_workbook.h"
#include "import/articletable.h"
#include "import/rulegrid.h"
#include "import/ui/ffunction1.h"
#include "platform/dispatcher.h"
#include "platform/filesys.h"
#include "support/ui/qtdispatcher.h"

namespace {

constexpr int kSourceRows = 65000;
constexpr int kArticles = 100000;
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

void Print(const char* name, const sp::bench::TFigures& figures) {
  std::printf("%-34s median %7.1f ms, fastest %7.1f ms\n", name, figures.median, figures.min);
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
    form.ImportSession().SetArticles(std::make_unique<sp::TArticleTable>(folder));
    form.ImportSession().WorkbookFileName = workbook;
    try {
      form.OpenWorkbook();
    } catch (const std::exception&) {
      // the rules store needs an order's database folder; the sheets are shown before it
    }
    sp::TSheetGrid* grid = form.SheetGrid(0);
    if (!grid) {
      std::fprintf(stderr, "no sheet opened\n");
      return 1;
    }
    const std::vector<sp::TImportRule> rules = sp::bench::SupplierRules("Bestellung", kSourceRows);
    sp::RulesToGrid(rules, form.DG->Data());

    std::printf("%d source rows, %d articles (indexed file), %d runs each\n", kSourceRows, kArticles, runs);
    const sp::bench::TFigures check = sp::bench::Time(runs, [&] {
      form.fcheckClick();
      form.TabSheet3->repaint();
    });
    std::printf("\"Pr\xC3\xBC" "fen\": %d lines, %d report rows\n", form.TabSheet3->Lines->model()->rowCount(),
                form.TabSheet3->Report->model()->rowCount());
    Print("Pruefen (F5), tab painted", check);

    form.PageControl2->setCurrentWidget(form.TabSheet1);
    QApplication::processEvents();
    const sp::bench::TFigures tinted = sp::bench::Time(runs, [&] { ScrollThrough(*grid); });
    sp::RulesToGrid({}, form.DG->Data());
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
