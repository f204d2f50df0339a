// Turns the input into a few small sheets (a form feed starts a sheet whose
// caption is its first line, a line feed a row, a tab a cell), proposes
// rules twice and checks what must hold for any sheets: the same rules both
// times, and every rule names an existing sheet, rows within it and only
// columns it has; and a header read within a window of columns (as a marked
// range is) finds only columns of the window, at its row or the next.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "import/ruleproposal.h"
#include "import/tabledetect.h"
#include "import/workbookfixture.h"
#include "support/texttools.h"
#include "workbook/cellreference.h"

namespace {

constexpr size_t kMaxSheets = 6;
constexpr size_t kMaxRows = 300;
constexpr size_t kMaxColumns = 40;

std::vector<sp::TSheetFixture> SheetsOf(std::string_view input) {
  std::vector<sp::TSheetFixture> sheets;
  for (const std::string& part : sp::SplitText("\f", input)) {
    if (sheets.size() == kMaxSheets) break;
    sp::TSheetFixture sheet;
    std::vector<std::string> lines = sp::SplitText("\n", part);
    if (!lines.empty()) {
      sheet.Caption = lines.front().substr(0, 12);
      lines.erase(lines.begin());
    }
    for (const std::string& line : lines) {
      if (sheet.Rows.size() == kMaxRows) break;
      std::vector<std::string> cells = sp::SplitText("\t", line);
      if (cells.size() > kMaxColumns) cells.resize(kMaxColumns);
      sheet.Rows.push_back(std::move(cells));
    }
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

bool IsRowNumber(const std::string& text, int32_t rowCount) {
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const long row = std::strtol(text.c_str(), nullptr, 10);
  return row >= 1 && row <= rowCount;
}

void Check(const sp::TImportRule& rule, const sp::TSheetTexts& texts) {
  int32_t sheet = 0;
  while (sheet < texts.SheetCount() && texts.Caption(sheet) != rule[sp::rcSheet]) ++sheet;
  if (sheet == texts.SheetCount()) std::abort();
  const int32_t rows = texts.RowCount(sheet);
  if (!IsRowNumber(rule[sp::rcFromRow], rows) || !IsRowNumber(rule[sp::rcToRow], rows)) std::abort();
  if (std::stol(rule[sp::rcFromRow]) > std::stol(rule[sp::rcToRow])) std::abort();
  std::set<std::string> columns;
  for (int32_t column = 0; column < texts.ColCount(sheet); ++column) columns.insert(sp::ExcelColumnName(column));
  for (int column = sp::rcPos; column <= sp::rcDiscount; ++column) {
    const std::string& source = rule[static_cast<sp::TRuleColumn>(column)];
    if (!source.empty() && !columns.count(source)) std::abort();
  }
  if (rule[sp::rcDescription1].empty()) std::abort();
}

constexpr int32_t kWindowRows = 20;

void CheckHeadersInWindow(const sp::TSheetTexts& texts, size_t seed) {
  const auto left = static_cast<int32_t>(seed % 5);
  const auto right = left + static_cast<int32_t>(seed % 13);
  for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet) {
    for (int32_t row = 1; row <= std::min(texts.RowCount(sheet), kWindowRows); ++row) {
      const auto header = sp::HeaderInColumns(texts, sheet, row, left, right);
      if (!header) continue;
      if (header->HeaderRow != row && header->HeaderRow != row + 1) std::abort();
      for (const int32_t column : header->Columns.Of) {
        if (column != -1 && (column < left || column > right)) std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sp::TWorkbookFixture workbook(SheetsOf(std::string_view(reinterpret_cast<const char*>(data), size)));
  const std::vector<sp::TImportRule> rules = sp::ProposeRules(workbook.Texts());
  if (sp::ProposeRules(workbook.Texts()) != rules) std::abort();
  for (const sp::TImportRule& rule : rules) Check(rule, workbook.Texts());
  CheckHeadersInWindow(workbook.Texts(), size);
  return 0;
}
