/*
 * Reads a rule's row range and builds the marks for one sheet. For each rule on that sheet with a
 * usable range, it clamps the rows to the sheet and sets a bit for each column the rule's source
 * expressions read. Lookups scan the marks in rule order.
 */
#include "import/rulemarks.h"

#include <algorithm>
#include <optional>
#include <string>

#include "import/sourceitems.h"
#include "support/inifile.h"

namespace sp {

int32_t RuleRowNumber(std::string_view text) {
  int32_t value = 0;
  return IniTextToInteger(text, value) ? value : 0;
}

TRuleRowRange RuleRowRange(const TImportRule& rule) {
  TRuleRowRange range;
  range.First = RuleRowNumber(rule[rcFromRow]);
  range.Last = RuleRowNumber(rule[rcToRow]);
  // Named is decided before the gaps are filled. For example, an empty first row and a last row of
  // 12 give 12..12; 20 and 10 give a range that HasRows rejects.
  range.Named = range.First != 0 || range.Last != 0;
  if (range.First == 0) range.First = range.Last;
  if (range.Last == 0) range.Last = range.First;
  return range;
}

TSheetRuleMarks::TSheetRuleMarks(const std::vector<TImportRule>& rules, const TSheetTexts& texts, int32_t sheet) {
  const int32_t rowCount = texts.RowCount(sheet);
  const int32_t colCount = texts.ColCount(sheet);
  std::optional<TSheetHeader> header;
  for (size_t index = 0; index < rules.size(); ++index) {
    const TImportRule& rule = rules[index];
    if (rule[rcSheet] != texts.Caption(sheet)) continue;
    const TRuleRowRange range = RuleRowRange(rule);
    if (!range.HasRows()) continue;
    // Excel numbers to 0-based rows, clamped; a range wholly beyond the
    // sheet on either side marks nothing.
    const int64_t first = std::max<int64_t>(range.First, 1) - 1;
    // An empty sheet gives last = -1, so it gets no marks. For example, rows 5..1000000 on a
    // 50-row sheet become 0-based rows 4..49.
    const int64_t last = std::min<int64_t>(range.Last, rowCount) - 1;
    if (first > last) continue;
    // The header is built once, and only when some rule marks this sheet.
    if (!header) header.emplace(texts, sheet);
    TRuleMark mark;
    mark.Rule = static_cast<int32_t>(index);
    // The slot comes from the rule's index among all rules, so a rule keeps its colour on every
    // sheet.
    mark.ColourSlot = static_cast<int32_t>(index % kRuleColourSlots);
    mark.FirstRow = static_cast<int32_t>(first);
    mark.LastRow = static_cast<int32_t>(last);
    for (const TRuleColumn column : kSourceRuleColumns) {
      for (const int32_t sheetColumn : TSourceExpression(rule[column], *header).SheetColumns()) {
        // Columns past the sheet's edge are dropped, and the bitset grows only as far as the
        // highest column read.
        if (sheetColumn >= colCount) continue;
        if (static_cast<size_t>(sheetColumn) >= mark.Columns.size()) mark.Columns.resize(static_cast<size_t>(sheetColumn) + 1);
        mark.Columns[static_cast<size_t>(sheetColumn)] = true;
      }
    }
    marks_.push_back(std::move(mark));
  }
}

const TRuleMark* TSheetRuleMarks::AtCell(int32_t row, int32_t column) const {
  for (const TRuleMark& mark : marks_) {
    // Where rules overlap, the first mark in rule order wins.
    if (mark.CoversCell(row, column)) return &mark;
  }
  return nullptr;
}

const TRuleMark* TSheetRuleMarks::AtRow(int32_t row) const {
  for (const TRuleMark& mark : marks_) {
    if (mark.CoversRow(row)) return &mark;
  }
  return nullptr;
}

}  // namespace sp
