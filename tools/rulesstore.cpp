// rulesstore: shows and sets the import rules kept in a rules store
// ("Excel.txt"), per workbook layout. A tool for administrators and for the
// samples: the same store, layout key and rule grid as the module.
//
// Usage:
//   rulesstore STORE                      every entry: its layout key and rules
//   rulesstore STORE WORKBOOK             the rules of the workbook's layout
//   rulesstore STORE WORKBOOK --set RULES stores RULES for the workbook's layout
//
// RULES is a UTF-8 table: a first line naming rule-grid fields (sheet, za,
// ze, colpos, colstock, colunit, colbz1, colbz2, colpartn, collong, coleb,
// colrab, coltax, colcond, ID_Artikel, intern) separated by "|", then one rule
// per line, its cells separated by "|" and trimmed. Lines starting with "#"
// and empty lines are skipped. Rules print in the same form.
// Exit status 0; 1 for a usage error, an unreadable file or a failed store.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "datagrid/griddata.h"
#include "datamap/memtable.h"
#include "import/importrules.h"
#include "import/importworkbook.h"
#include "import/rulegrid.h"
#include "import/rulesstore.h"
#include "platform/filesys.h"
#include "platform/stream.h"
#include "support/texttools.h"
#include "support/text1252.h"

namespace sp {
namespace {

constexpr const char* kUsage =
    "usage: rulesstore STORE [WORKBOOK [--set RULES]]\n"
    "Shows the rules of every layout in the rules store STORE, the rules of\n"
    "WORKBOOK's layout, or stores the rules table RULES for it.\n";

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

std::vector<TImportRule> ReadRulesTable(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != 0) throw std::runtime_error("cannot read " + path);
  std::vector<TRuleColumn> columns;
  std::vector<TImportRule> rules;
  int lineNumber = 0;
  ForEachLine(Utf8ToAnsi(bytes), [&](std::string_view line) {
    ++lineNumber;
    const std::string text = Trimmed(line);
    if (text.empty() || text[0] == '#') return;
    const std::vector<std::string> cells = SplitText("|", text);
    if (columns.empty()) {
      for (const std::string& name : cells) {
        const TRuleColumn column = RuleColumnOfField(Trimmed(name));
        if (column == kRuleColumnCount)
          throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": no rule field \"" + Trimmed(name) + "\"");
        columns.push_back(column);
      }
      return;
    }
    if (cells.size() > columns.size())
      throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": more cells than fields");
    TImportRule& rule = rules.emplace_back();
    for (size_t i = 0; i < cells.size(); ++i) rule[columns[i]] = Trimmed(cells[i]);
  });
  return rules;
}

void PrintRules(const std::vector<TImportRule>& rules) {
  std::vector<bool> used(kRuleColumnCount, false);
  for (const TImportRule& rule : rules)
    for (int c = rcSheet; c < kRuleColumnCount; ++c) used[c] = used[c] || !rule.Cells[c].empty();
  std::string header;
  for (int c = rcSheet; c < kRuleColumnCount; ++c)
    if (used[c]) header += (header.empty() ? "" : " | ") + std::string(RuleFieldName(static_cast<TRuleColumn>(c)));
  std::printf("%s\n", AnsiToUtf8(header).c_str());
  for (const TImportRule& rule : rules) {
    std::string line;
    bool first = true;
    for (int c = rcSheet; c < kRuleColumnCount; ++c) {
      if (!used[c]) continue;
      line += (first ? "" : " | ") + rule.Cells[c];
      first = false;
    }
    std::printf("%s\n", AnsiToUtf8(line).c_str());
  }
}

std::vector<TImportRule> RulesOfRows(std::string_view rows) {
  TDataGridData grid;
  DefineRuleGridColumns(grid);
  TMemoryStream stream{std::string(rows)};
  grid.LoadFromStream(stream);
  return RulesFromGrid(grid);
}

int ShowAll(TRulesStore& store) {
  store.LoadRulesForLayout("");  // reads the file
  TMemTable entries = store.Table();
  for (entries.First(); !entries.Eof(); entries.Next()) {
    std::printf("# layout %s\n", entries.FieldByName("HASH").AsString().c_str());
    PrintRules(RulesOfRows(entries.FieldByName("DATA").AsString()));
  }
  return 0;
}

int Run(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty() || arguments.size() == 3 || arguments.size() > 4 ||
      (arguments.size() == 4 && arguments[2] != "--set")) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  TRulesStore store(Utf8ToAnsi(arguments[0]));
  if (arguments.size() == 1) return ShowAll(store);
  TImportWorkbook workbook;
  workbook.Open(Utf8ToAnsi(arguments[1]));
  std::printf("# layout %s (%s)\n", workbook.LayoutKey().c_str(), AnsiToUtf8(workbook.JoinedSheetNames()).c_str());
  if (arguments.size() == 4) {
    TDataGridData grid;
    DefineRuleGridColumns(grid);
    RulesToGrid(ReadRulesTable(arguments[3]), grid);
    if (!store.SaveRulesForLayout(workbook.LayoutKey(), grid)) {
      std::fprintf(stderr, "rulesstore: %s could not be written\n", arguments[0].c_str());
      return 1;
    }
  }
  const std::optional<std::string> rows = store.LoadRulesForLayout(workbook.LayoutKey());
  if (!rows) {
    std::printf("(no rules)\n");
    return 0;
  }
  PrintRules(RulesOfRows(*rows));
  return 0;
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
