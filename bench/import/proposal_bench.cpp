// The rule proposal against the workbook's bare load, in the same run: a
// supplier list of 65,000 article rows x 20 columns below a letterhead (a
// CSV file written here, read by the CSV reader as the import reads it), or
// the workbook given. Prints the best of N loads and proposals, their ratio
// (goal: the proposal at most 0.2x the load) and the proposed rules.
//
// Usage: proposal_bench [runs] [WORKBOOK]   (default 5 runs; the generated
// file is proposal_bench.tmp.csv in the current folder, removed after).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "import/importworkbook.h"
#include "import/ruleproposal.h"
#include "platform/filesys.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 65000;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// 20 columns: nine the proposal takes, a total, ten others; a sum row and a
// note below the articles.
void WriteSupplierCsv(const std::string& name) {
  std::ofstream out(name, std::ios::binary);
  out << "Lieferant GmbH;;;;\r\nAngebot Nr. 4711;;;;\r\n;\r\n";
  out << "Pos;Art.-Nr.;Bezeichnung;Zusatz;Menge;Einheit;Listenpreis;Rabatt %;Einzelpreis;Gesamtpreis;"
         "Lieferzeit;Gewicht;Hersteller;Farbe;EAN;Zolltarif;Ursprung;Lager;Bemerkung;Langtext\r\n";
  unsigned seed = 13;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int row = 1; row <= kRows; ++row) {
    const unsigned article = next() % 150000;
    out << row << ";A-" << article << ";Artikel " << article << " Ausf\xFChrung " << row % 17 << ";Zusatz "
        << row % 5 << ";" << 1 + next() % 100 << ";St;" << article / 100 << "," << article % 100 << ";"
        << row % 5 << ";" << article / 90 << ",00;" << article / 9 << ",00;" << row % 6 << " Wochen;"
        << next() % 1000 << " g;Hersteller " << row % 40 << ";grau;400" << next() % 1000000 << ";8536"
        << row % 90 << ";DE;" << next() % 500 << ";;Langtext zur Zeile " << row << "\r\n";
  }
  out << ";;Summe netto;;;;;;;12345,00\r\n;;Zahlbar innerhalb 30 Tagen netto\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const bool generated = argc <= 2;
  const std::string file = generated ? "proposal_bench.tmp.csv" : argv[2];
  if (generated) WriteSupplierCsv(file);

  std::vector<double> loads, proposals;
  std::vector<sp::TImportRule> rules;
  for (int run = 0; run < runs; ++run) {
    sp::TImportWorkbook workbook;
    const Clock::time_point loadStart = Clock::now();
    workbook.Open(file);
    loads.push_back(Seconds(loadStart));
    const Clock::time_point proposalStart = Clock::now();
    rules = sp::ProposeRules(workbook.Texts());
    proposals.push_back(Seconds(proposalStart));
  }
  if (generated) sp::RemoveFile(file);

  const double load = *std::min_element(loads.begin(), loads.end());
  const double proposal = *std::min_element(proposals.begin(), proposals.end());
  std::printf("workbook         %s\n", generated ? "generated CSV, 65,000 x 20 below a letterhead" : file.c_str());
  std::printf("bare load        %.4f s (best of %d)\n", load, runs);
  std::printf("proposal         %.4f s (best of %d)   ratio %.3f (goal <= 0.2)\n", proposal, runs, proposal / load);
  for (const sp::TImportRule& rule : rules) {
    std::printf("rule:");
    for (int column = sp::rcSheet; column <= sp::rcIgnoreWords; ++column) {
      std::printf(" %s=%s", std::string(sp::RuleFieldName(static_cast<sp::TRuleColumn>(column))).c_str(),
                  rule[static_cast<sp::TRuleColumn>(column)].c_str());
    }
    std::printf("\n");
  }
  return 0;
}
