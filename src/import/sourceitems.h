// Source lists of the import rules: the text of a source column ("colpos" ...
// "colrab") is a comma-separated list of items, each an Excel column name
// with an optional fixed text in parentheses before and after it, "(Nr. )A"
// or "D( m³)". Evaluated for one source row, each item whose name matches a
// preview-grid column contributes a blank, its prefix, that cell's text and
// its suffix; the result is trimmed. The preview grid's corner cell has an
// empty name, so an item of fixed text alone adds the source row's number.
//
// Texts are Windows-1252; column names compare without regard to letter
// case. Value types and pure functions; no threads. EvaluateSource never
// raises: any failure gives kEvaluationError.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/importrules.h"
#include "import/sheettexts.h"

namespace sp {

// The value of a source that could not be evaluated.
inline constexpr std::string_view kEvaluationError = "FEHLER";

struct TSourceItem {
  std::string Prefix;
  std::string ColumnName;
  std::string Suffix;
  bool operator==(const TSourceItem&) const = default;
};

// The items of a rule cell: pieces between commas, trimmed of blanks and
// control characters, empty ones skipped. A piece that starts with "(" and
// holds a ")" has the text between them as prefix and goes on with at most
// the 100 characters after that ")". In the rest, the text before the first
// "(" is the column name and the text from there to the next ")" (to the end
// when none follows) the suffix; without "(" the whole rest is the name.
std::vector<TSourceItem> ParseSourceItems(std::string_view ruleText);
// `ruleText` with the column name of every item replaced by what `rename`
// gives for it (the name as written); every other byte stays as it was.
std::string RenameSourceColumns(std::string_view ruleText,
                                const std::function<std::string(std::string_view name)>& rename);

// The column names of one sheet's preview grid: grid column 0 (the row
// numbers) has the empty name, grid column c >= 1 the Excel name of sheet
// column c - 1. Several columns can share a name (Excel names repeat after
// 65,536 columns).
class TSheetHeader {
 public:
  TSheetHeader(const TSheetTexts& texts, int32_t sheet);
  // The grid columns named `name` (upper-cased), left to right.
  const std::vector<int32_t>& GridColumnsNamed(const std::string& upperName) const;

 private:
  std::unordered_map<std::string, std::vector<int32_t>> columns_;
};

// A rule cell resolved against one sheet's header, to be evaluated for many
// source rows.
class TSourceExpression {
 public:
  TSourceExpression(std::string_view ruleText, const TSheetHeader& header);
  // The value for the source row with Excel number `row`: grid column 0
  // gives the number itself, every other column the sheet's cell text, both
  // empty for a row outside 1 .. RowCount.
  std::string Evaluate(const TSheetTexts& texts, int32_t sheet, int32_t row) const;
  // The names of the items whose column the sheet does not have, in order.
  std::vector<std::string> MissingColumns() const;
  // The 0-based sheet columns the items read, in item order (repeats kept
  // out); the row-number item reads none.
  std::vector<int32_t> SheetColumns() const;
  // The 0-based sheet column when the expression is one item without fixed
  // text naming exactly one sheet column, so its value is that cell's text
  // alone; -1 otherwise.
  int32_t PlainColumn() const;

 private:
  struct TResolvedItem {
    TSourceItem Item;
    std::vector<int32_t> GridColumns;
  };
  std::vector<TResolvedItem> items_;
};

// The value of rule column `ruleField` ("colpos", ...) of `rule` for the
// source row `row` (Excel number) of sheet `sheet`; kEvaluationError when
// the field is no rule column or the evaluation fails.
std::string EvaluateSource(const TSheetTexts& texts, int32_t sheet, const TImportRule& rule,
                           std::string_view ruleField, int32_t row);

}  // namespace sp
