// rulesstore: shows and sets the import rules kept in a rules store
// ("Excel.txt"), per workbook layout. A tool for administrators, tests and
// the samples: the same store, layout key, header texts and rule grid as the
// module.
//
// Usage:
//   rulesstore STORE                      every entry: its key and rules
//   rulesstore STORE WORKBOOK             the rules the workbook gets from the store
//   rulesstore STORE WORKBOOK --set RULES stores RULES for the workbook's layout
//   rulesstore STORE WORKBOOK --pairs     the article pairings of the workbook's store entry
//   rulesstore STORE WORKBOOK --pair "TEXT=ID"  pairs the line text TEXT with the article ID
//   rulesstore STORE WORKBOOK --unpair TEXT     forgets the pairing of TEXT
//
// RULES is a UTF-8 table (import/rulestable.h): a first line naming rule-grid
// fields (sheet, za, ze, colpos, colstock, colunit, colbz1, colbz2, colpartn,
// collong, coleb, colrab, coltax, colcond, ID_Artikel, intern) separated by
// "|", then one rule per line. Rules print in the same form. --set keeps the
// header texts of the columns the rules read, as "Übernehmen" does, in the
// entry the workbook's rules came from (or a new entry of its layout).
// Pairings (import/pairingstore.h) lie beside STORE in "Zuordnung.txt" and
// belong to the store entry the workbook's rules come from (a "# entry KEY"
// line before them); they print as "TEXT=ID" lines, and a TEXT holds no "="
// of its own (the first "=" divides). Arguments are UTF-8.
// Exit status 0; 1 for a usage error, an unreadable file, a failed store,
// pairings of a workbook whose rules come from no entry, or --unpair of a
// text that is not paired.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datagrid/griddata.h"
#include "datamap/memtable.h"
#include "import/importrules.h"
#include "import/importworkbook.h"
#include "import/layoutrules.h"
#include "import/pairingstore.h"
#include "import/rulegrid.h"
#include "import/rulesstore.h"
#include "import/rulestable.h"
#include "platform/errors.h"
#include "platform/filesys.h"
#include "platform/stream.h"
#include "support/text1252.h"

namespace sp {
namespace {

constexpr const char* kUsage =
    "usage: rulesstore STORE [WORKBOOK [--set RULES | --pairs | --pair TEXT=ID | --unpair TEXT]]\n"
    "Shows the rules of every layout in the rules store STORE, the rules WORKBOOK\n"
    "gets from it, or stores the rules table RULES for WORKBOOK's layout; lists,\n"
    "sets or removes the article pairings of the store entry WORKBOOK's rules\n"
    "come from, beside STORE.\n";

void PrintRules(const std::vector<TImportRule>& rules) {
  std::fputs(AnsiToUtf8(FormatRulesTable(rules)).c_str(), stdout);
}


int ShowAll(TRulesStore& store) {
  store.LoadRulesForLayout("");  // reads the file
  TMemTable entries = store.Table();
  for (entries.First(); !entries.Eof(); entries.Next()) {
    std::printf("# layout %s\n", entries.FieldByName("HASH").AsString().c_str());
    const std::optional<std::vector<TStoredRule>> stored = StoredRulesOf(entries.FieldByName("DATA").AsString());
    if (!stored) {
      std::printf("(rows that do not load)\n");
      continue;
    }
    std::vector<TImportRule> rules;
    for (const TStoredRule& rule : *stored) rules.push_back(rule.Rule);
    PrintRules(rules);
  }
  return 0;
}

int ShowWorkbookRules(TRulesStore& store, const TImportWorkbook& workbook) {
  const TWorkbookRules rules = RulesForWorkbook(store, workbook, false);
  if (rules.Source == TRulesSource::None) {
    std::printf("(no rules)\n");
    return 0;
  }
  const std::string notice = RulesNotice(rules);
  std::printf("# %s\n", AnsiToUtf8(notice).c_str());
  if (!rules.Rules.empty()) PrintRules(rules.Rules);
  return 0;
}

void PrintPairings(TPairingStore& pairings, const std::string& entryKey) {
  std::printf("# entry %s\n", entryKey.c_str());
  std::vector<std::pair<std::string, std::string>> sorted;
  for (const auto& [text, id] : pairings.PairingsOfEntry(entryKey)) sorted.emplace_back(text, id);
  std::sort(sorted.begin(), sorted.end());
  for (const auto& [text, id] : sorted) std::printf("%s=%s\n", AnsiToUtf8(text).c_str(), AnsiToUtf8(id).c_str());
}

// --pairs, --pair TEXT=ID, --unpair TEXT for the store entry the workbook's
// rules come from.
int RunPairings(const std::vector<std::string>& arguments, TRulesStore& store, const TImportWorkbook& workbook) {
  const TWorkbookRules rules = RulesForWorkbook(store, workbook, false);
  const std::string& entryKey = rules.EntryKey;
  if (entryKey.empty()) {
    const std::string why = rules.Source == TRulesSource::Refused ? rules.Refusal : "no rules are stored for it";
    std::fprintf(stderr, "rulesstore: the workbook's rules come from no store entry (%s); pairings belong to one\n",
                 AnsiToUtf8(why).c_str());
    return 1;
  }
  TPairingStore pairings(PairingFileName(Utf8ToAnsi(arguments[0])));
  const std::string& option = arguments[2];
  if (option == "--pair") {
    const std::string pairing = Utf8ToAnsi(arguments[3]);
    const size_t equals = pairing.find('=');
    if (equals == 0 || equals == std::string::npos || equals + 1 == pairing.size()) {
      std::fputs(kUsage, stderr);
      return 1;
    }
    if (!pairings.Pair(entryKey, pairing.substr(0, equals), pairing.substr(equals + 1))) {
      std::fprintf(stderr, "rulesstore: %s could not be written\n", AnsiToUtf8(pairings.FileName()).c_str());
      return 1;
    }
  } else if (option == "--unpair") {
    if (!pairings.Unpair(entryKey, Utf8ToAnsi(arguments[3]))) {
      std::fprintf(stderr, "rulesstore: %s is not paired or %s could not be written\n", arguments[3].c_str(),
                   AnsiToUtf8(pairings.FileName()).c_str());
      return 1;
    }
  }
  PrintPairings(pairings, entryKey);
  return 0;
}

bool ValidArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.size() > 4) return false;
  if (arguments.size() == 3) return arguments[2] == "--pairs";
  if (arguments.size() == 4) return arguments[2] == "--set" || arguments[2] == "--pair" || arguments[2] == "--unpair";
  return true;
}

int Run(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!ValidArguments(arguments)) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  TRulesStore store(Utf8ToAnsi(arguments[0]));
  if (arguments.size() == 1) return ShowAll(store);
  TImportWorkbook workbook;
  workbook.Open(Utf8ToAnsi(arguments[1]));
  std::printf("# layout %s (%s)\n", workbook.LayoutKey().c_str(), AnsiToUtf8(workbook.JoinedSheetNames()).c_str());
  if (arguments.size() >= 3 && arguments[2] != "--set") return RunPairings(arguments, store, workbook);
  if (arguments.size() == 4) {
    std::string bytes;
    if (ReadWholeFile(arguments[3], bytes) != 0) throw Exception("cannot read " + Utf8ToAnsi(arguments[3]));
    const std::vector<TImportRule> rules = ParseRulesTable(Utf8ToAnsi(bytes));
    const TWorkbookRules current = RulesForWorkbook(store, workbook, false);
    const std::optional<std::string> entryKey = StoreWorkbookRules(store, workbook, current.EntryKey, rules);
    if (!entryKey) {
      std::fprintf(stderr, "rulesstore: %s could not be written\n", arguments[0].c_str());
      return 1;
    }
    // A new entry starts without the pairings an entry of its key, since
    // deleted from the store, may have left.
    TPairingStore pairings(PairingFileName(store.FileName()));
    if (current.EntryKey.empty() && !pairings.StartEntry(*entryKey, {})) {
      std::fprintf(stderr, "rulesstore: %s could not be written\n", AnsiToUtf8(pairings.FileName()).c_str());
      return 1;
    }
  }
  return ShowWorkbookRules(store, workbook);
}

}  // namespace
}  // namespace sp

int main(int argc, char** argv) {
  try {
    return sp::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rulesstore: %s\n", sp::AnsiToUtf8(error.what()).c_str());
    return 1;
  }
}
