/*
 * Parses, rewrites and evaluates the source lists of import rules. ParseSourceItems and
 * RenameSourceColumns both cut each comma-separated piece with SplitPiece. TSheetHeader maps
 * upper-cased column names to preview-grid columns. TSourceExpression resolves each item against
 * that map once and then evaluates it for any number of rows. EvaluateSource builds both objects
 * for a single field and row.
 */
#include "import/sourceitems.h"

#include <algorithm>

#include "support/text1252.h"
#include "support/texttools.h"
#include "workbook/cellreference.h"

namespace sp {

namespace {

// Text kept after a prefix's ")".
constexpr size_t kMaxTextAfterPrefix = 100;

// Returned by reference for an unknown name, so GridColumnsNamed can hand back a reference in
// every case.
const std::vector<int32_t> kNoColumns;

// Where the parts of a trimmed, non-empty piece lie in it.
struct TPieceParts {
  std::string_view Prefix, ColumnName, Suffix;
};

TPieceParts SplitPiece(std::string_view piece) {
  TPieceParts parts;
  // Callers pass a trimmed, non-empty piece, so front() is valid. A "(" with no ")" anywhere is
  // not a prefix, and the whole piece goes to the name search.
  if (piece.front() == '(') {
    const size_t close = piece.find(')');
    if (close != std::string_view::npos) {
      parts.Prefix = piece.substr(1, close - 1);
      // "(Nr. )A" gives prefix "Nr. " and leaves "A"; text after the ")" is cut to 100 characters.
      piece = piece.substr(close + 1, kMaxTextAfterPrefix);
    }
  }
  const size_t open = piece.find('(');
  if (open == std::string_view::npos) {
    parts.ColumnName = piece;
    return parts;
  }
  parts.ColumnName = piece.substr(0, open);
  const size_t close = piece.find(')', open + 1);
  // "D( m³)" gives name "D" and suffix " m³". Without a closing ")" the suffix runs to the end.
  parts.Suffix = piece.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
  return parts;
}

}  // namespace

std::vector<TSourceItem> ParseSourceItems(std::string_view ruleText) {
  std::vector<TSourceItem> items;
  for (const std::string& part : SplitText(",", ruleText)) {
    const std::string_view piece = Trim(part);
    if (piece.empty()) continue;
    const TPieceParts parts = SplitPiece(piece);
    items.push_back({std::string(parts.Prefix), std::string(parts.ColumnName), std::string(parts.Suffix)});
  }
  return items;
}

std::string RenameSourceColumns(std::string_view ruleText,
                                const std::function<std::string(std::string_view name)>& rename) {
  std::string text;
  const std::vector<std::string> parts = SplitText(",", ruleText);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += ',';
    const std::string& part = parts[i];
    const std::string_view piece = Trim(part);
    // Blank pieces are copied unchanged, so the commas and spacing of the rule text survive.
    if (piece.empty()) {
      text += part;
      continue;
    }
    const std::string_view name = SplitPiece(piece).ColumnName;
    // ColumnName views `piece`, which views `part`, so the pointer difference is the name's offset
    // in the untrimmed part. Everything around the name is copied byte for byte.
    const size_t nameStart = static_cast<size_t>(name.data() - part.data());
    text += part.substr(0, nameStart) + rename(name) + part.substr(nameStart + name.size());
  }
  return text;
}

std::string SourceText(const std::vector<TSourceItem>& items) {
  std::string text;
  for (const TSourceItem& item : items) {
    if (!text.empty()) text += ',';
    if (!item.Prefix.empty()) text += "(" + item.Prefix + ")";
    text += item.ColumnName;
    if (!item.Suffix.empty()) text += "(" + item.Suffix + ")";
  }
  return text;
}

TSheetHeader::TSheetHeader(const TSheetTexts& texts, int32_t sheet) {
  // The empty name stands for grid column 0, the row numbers. An item of fixed text alone resolves
  // to it.
  columns_[std::string()].push_back(0);
  const int32_t count = texts.ColCount(sheet);
  for (int32_t column = 0; column < count; ++column) {
    // Grid column c+1 holds sheet column c. Names are upper-cased so that lookups ignore case.
    columns_[AnsiUpperCase(ExcelColumnName(column))].push_back(column + 1);
  }
}

const std::vector<int32_t>& TSheetHeader::GridColumnsNamed(const std::string& upperName) const {
  const auto found = columns_.find(upperName);
  return found == columns_.end() ? kNoColumns : found->second;
}

TSourceExpression::TSourceExpression(std::string_view ruleText, const TSheetHeader& header) {
  for (TSourceItem& item : ParseSourceItems(ruleText)) {
    const std::vector<int32_t>& columns = header.GridColumnsNamed(AnsiUpperCase(item.ColumnName));
    items_.push_back({std::move(item), columns});
  }
}

std::string TSourceExpression::Evaluate(const TSheetTexts& texts, int32_t sheet, int32_t row) const {
  // Row is 1-based. Outside 1..RowCount, prefixes and suffixes are still written but no value is.
  const bool inSheet = row >= 1 && row <= texts.RowCount(sheet);
  std::string result;
  for (const TResolvedItem& resolved : items_) {
    for (const int32_t column : resolved.GridColumns) {
      // Each matched column adds a leading blank, which the final Trim removes before the first
      // item. Items "(Nr. )A" and "B" over cells "7" and "x" give " Nr. 7 x", returned as "Nr. 7
      // x". An item with no matching column adds nothing.
      result += ' ';
      result += resolved.Item.Prefix;
      if (inSheet) result += column == 0 ? std::to_string(row) : texts.CellText(sheet, column - 1, row - 1);
      result += resolved.Item.Suffix;
    }
  }
  return std::string(Trim(result));
}

std::vector<std::string> TSourceExpression::MissingColumns() const {
  std::vector<std::string> names;
  for (const TResolvedItem& resolved : items_) {
    if (resolved.GridColumns.empty()) names.push_back(resolved.Item.ColumnName);
  }
  return names;
}

std::vector<int32_t> TSourceExpression::SheetColumns() const {
  std::vector<int32_t> columns;
  for (const TResolvedItem& resolved : items_) {
    for (const int32_t column : resolved.GridColumns) {
      // Grid column 0 reads no sheet cell and is skipped. The others become 0-based sheet columns,
      // each kept at its first appearance.
      if (column > 0 && std::find(columns.begin(), columns.end(), column - 1) == columns.end()) {
        columns.push_back(column - 1);
      }
    }
  }
  return columns;
}

int32_t TSourceExpression::PlainColumn() const {
  if (items_.size() != 1) return -1;
  const TResolvedItem& only = items_.front();
  if (!only.Item.Prefix.empty() || !only.Item.Suffix.empty() || only.GridColumns.size() != 1) return -1;
  // An item resolved to the row-number column reads no sheet cell, so it gives -1.
  return only.GridColumns.front() > 0 ? only.GridColumns.front() - 1 : -1;
}

std::string EvaluateSource(const TSheetTexts& texts, int32_t sheet, const TImportRule& rule,
                           std::string_view ruleField, int32_t row) {
  // Any exception from building or evaluating gives kEvaluationError. The header is rebuilt on
  // each call, so for many rows, build TSourceExpression once and call Evaluate instead.
  try {
    const TRuleColumn column = RuleColumnOfField(ruleField);
    if (column == kRuleColumnCount) return std::string(kEvaluationError);
    return TSourceExpression(rule[column], TSheetHeader(texts, sheet)).Evaluate(texts, sheet, row);
  } catch (...) {
    return std::string(kEvaluationError);
  }
}

}  // namespace sp
