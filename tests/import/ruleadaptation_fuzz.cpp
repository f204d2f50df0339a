// Holds stored rules against a changed sheet. The input is four parts
// divided by 0x01: the sheet the rule was stored with, the sheet it is
// opened on (rows divided by LF, cells by TAB), the rule's cells in grid
// order ("sheet" onwards) divided by "|", and a stored headers text. The
// rule is stored once with the headers the first sheet gives, once with the
// fourth part decoded.
// What must hold for any input: the same result twice, and an adapted rule
// names only columns and rows the sheet has, or what it named before.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "import/ruleadaptation.h"
#include "import/rulemarks.h"
#include "import/sourceitems.h"
#include "import/workbookfixture.h"
#include "support/texttools.h"
#include "workbook/cellreference.h"

namespace {

std::vector<std::vector<std::string>> Rows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : sp::SplitText("\n", text)) {
    if (rows.size() >= 64) break;
    std::vector<std::string> cells = sp::SplitText("\t", line);
    if (cells.size() > 32) cells.resize(32);
    rows.push_back(std::move(cells));
  }
  return rows;
}

bool NamesOnlyWhatExists(const std::string& adapted, const std::string& stored, int32_t columns) {
  if (adapted == stored) return true;
  for (const sp::TSourceItem& item : sp::ParseSourceItems(adapted)) {
    const int32_t column = sp::ExcelColumnIndex(item.ColumnName);
    if (column >= columns) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts =
      sp::SplitText("\x01", std::string_view(reinterpret_cast<const char*>(data), size), 4, 4);
  const sp::TWorkbookFixture before({{"S", Rows(parts[0])}});
  const sp::TWorkbookFixture after({{"S", Rows(parts[1])}});

  sp::TImportRule rule;
  const std::vector<std::string> cells = sp::SplitText("|", parts[2]);
  for (size_t i = 0; i < cells.size() && sp::rcSheet + i < sp::kRuleColumnCount; ++i)
    rule.Cells[sp::rcSheet + i] = cells[i];
  rule[sp::rcSheet] = "S";

  const std::vector<sp::TStoredRule> stored = {{rule, sp::CaptureRuleHeaders(rule, before.Texts())},
                                               {rule, sp::DecodeRuleHeaders(parts[3])}};
  const sp::TRulesFit fit = sp::FitStoredRules(stored, after.Texts());
  const sp::TRulesFit again = sp::FitStoredRules(stored, after.Texts());
  if (fit.Kind != again.Kind || fit.Rules != again.Rules || fit.Changes != again.Changes) std::abort();
  if (fit.Kind != sp::TFitKind::Adapted) return 0;
  for (const sp::TImportRule& adapted : fit.Rules) {
    for (const sp::TRuleColumn column : sp::kSourceRuleColumns)
      if (!NamesOnlyWhatExists(adapted[column], rule[column], after.Texts().ColCount(0))) std::abort();
    for (const sp::TRuleColumn column : {sp::rcFromRow, sp::rcToRow})
      if (adapted[column] != rule[column] && sp::RuleRowNumber(adapted[column]) < 1) std::abort();
  }
  return 0;
}
