// What each import rule covers in a sheet: its row range as the transfer
// reads it, and the marks the sheet preview tints. RuleRowRange is the one
// reading of "Zeile ab"/"Zeile bis" (the transfer's too); TSheetRuleMarks
// resolves the source columns against the sheet's header exactly as the
// transfer does, so a tinted cell is a cell the rule reads.
//
// Lookups cost O(rules) per cell and never depend on the number of rows: a
// mark holds a row interval and a column bitset. Value types; no threads;
// raises nothing but allocation failures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "import/importrules.h"
#include "import/sheettexts.h"

namespace sp {

// The rows a rule names, as Excel numbers. A cell that holds no number (or
// 0) takes the other's, so either alone names one row; Named is false when
// both are empty. Last may lie before First (a range that names no row).
struct TRuleRowRange {
  int32_t First = 0;
  int32_t Last = 0;
  bool Named = false;
  bool HasRows() const { return Named && Last >= First; }
};

TRuleRowRange RuleRowRange(const TImportRule& rule);
// A "Zeile ab" or "Zeile bis" cell as a row number; 0 when it holds none.
int32_t RuleRowNumber(std::string_view text);

// How many colours the preview cycles through; rule i takes slot
// i % kRuleColourSlots.
inline constexpr int32_t kRuleColourSlots = 8;

// One rule's marks on one sheet: 0-based rows First..Last clamped to the
// sheet, and the sheet columns the rule's source columns read.
struct TRuleMark {
  int32_t Rule = 0;  // index into the rules
  int32_t ColourSlot = 0;
  int32_t FirstRow = 0;
  int32_t LastRow = 0;
  std::vector<bool> Columns;  // by 0-based sheet column; may be shorter than the sheet

  bool CoversRow(int32_t row) const { return row >= FirstRow && row <= LastRow; }
  bool CoversCell(int32_t row, int32_t column) const {
    return CoversRow(row) && column >= 0 && static_cast<size_t>(column) < Columns.size() && Columns[static_cast<size_t>(column)];
  }
};

// The marks of all rules on one sheet, in rule order. A rule marks the sheet
// when its "sheet" is the sheet's caption (exactly, as in the transfer) and
// its row range meets the sheet's rows.
class TSheetRuleMarks {
 public:
  TSheetRuleMarks() = default;
  // REQUIRES: 0 <= sheet < texts.SheetCount().
  TSheetRuleMarks(const std::vector<TImportRule>& rules, const TSheetTexts& texts, int32_t sheet);

  const std::vector<TRuleMark>& Marks() const { return marks_; }
  bool Empty() const { return marks_.empty(); }
  // The first rule's mark covering the cell (0-based), or nullptr.
  const TRuleMark* AtCell(int32_t row, int32_t column) const;
  // The first rule's mark whose rows hold `row` (0-based), or nullptr.
  const TRuleMark* AtRow(int32_t row) const;

 private:
  std::vector<TRuleMark> marks_;
};

}  // namespace sp
