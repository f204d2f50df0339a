/*
 * Fits stored import rules to a workbook whose layout may have moved. FitStoredRules passes rules
 * stored without headers through unchanged and sends each rule with headers to FitRule. FitRule
 * finds the rule's sheet, then asks FindHeaderRow for the row that best matches the stored header
 * texts. FollowColumns maps every source column to where it stands now, and the row range is
 * shifted by the header row's move. One THeaderRows cache is shared by all rules of a call, so
 * each sheet row is read at most once. The per-rule results are merged into one kind, a change
 * list without repeats and a similarity share; a Refused or Foreign result returns neither rules
 * nor changes.
 */
#include "import/ruleadaptation.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "import/headerwords.h"
#include "import/rulemarks.h"
#include "import/sourceitems.h"
#include "support/text1252.h"
#include "support/texttools.h"
#include "workbook/cellreference.h"

namespace sp {

namespace {

// How far above and below the stored header row, and how many columns wide,
// a moved header row is looked for.
constexpr int32_t kRowsSearched = 300;
// Columns at or beyond this index are never read, so a header standing further right cannot be
// matched or followed.
constexpr int32_t kMaxColumnsSearched = 512;
// Below this share of common header texts a workbook is another layout.
constexpr double kSameLayoutShare = 0.5;


// One header row as found: the normalised text of each column.
struct THeaderRow {
  int32_t Row = 0;
  // A text found in several columns lists all of them; FollowColumns keeps the old column when it
  // is among them, else refuses.
  std::unordered_map<std::string, std::vector<int32_t>> ColumnsOf;  // by normalised text
  // Kept in column order with the text as shown, because the rename search compares by
  // MeaningOfHeader, not by normal form.
  std::vector<std::pair<int32_t, std::string>> Texts;               // column, text as shown
};

// The header rows of a workbook, each read once however many rules look at
// it, so that a store of many rules costs no more than the rows it searches.
class THeaderRows {
 public:
  explicit THeaderRows(const TSheetTexts& texts) : texts_(texts) {}
  const TSheetTexts& Texts() const { return texts_; }

  // Reads a row only on its first request and caches it. The returned reference stays valid across
  // later calls because std::map never moves its nodes on insertion; FindHeaderRow relies on this
  // when it holds `best` while adding more rows.
  const THeaderRow& At(int32_t sheet, int32_t row) {
    auto [found, added] = rows_.try_emplace({sheet, row});
    if (added) Read(sheet, row, found->second);
    return found->second;
  }

 private:
  // Skips cells that are empty or normalise to nothing, so neither index holds a column without a
  // usable header.
  void Read(int32_t sheet, int32_t row, THeaderRow& header) const {
    header.Row = row;
    const int32_t columns = std::min(texts_.ColCount(sheet), kMaxColumnsSearched);
    for (int32_t column = 0; column < columns; ++column) {
      std::string text = HeaderTextAt(texts_, sheet, column, row);
      if (text.empty()) continue;
      const std::string normal = NormalizeHeader(text);
      if (normal.empty()) continue;
      header.ColumnsOf[normal].push_back(column);
      header.Texts.emplace_back(column, std::move(text));
    }
  }

  // A reference: the cache must not outlive the TSheetTexts it was built from.
  const TSheetTexts& texts_;
  std::map<std::pair<int32_t, int32_t>, THeaderRow> rows_;
};

struct TStoredText {
  int32_t Column;
  std::string Text;
  std::string Normal;
};

// Counts stored texts, not columns: stored {Menge, Preis, Pos} against a row holding Menge and Pos
// gives 2, whatever column each stands in.
size_t CommonTexts(const std::vector<TStoredText>& stored, const THeaderRow& row) {
  return static_cast<size_t>(std::count_if(stored.begin(), stored.end(), [&](const TStoredText& text) {
    return row.ColumnsOf.count(text.Normal) != 0;
  }));
}

// The row that holds most stored texts; the stored row on a tie, then the
// nearest, then the higher.
const THeaderRow& FindHeaderRow(THeaderRows& rows, int32_t sheet, const TRuleHeaders& headers,
                                const std::vector<TStoredText>& stored) {
  // The stored row starts as best at distance 0, so no other row can beat it on a tie. It is
  // returned at once when it holds every stored text.
  const THeaderRow* best = &rows.At(sheet, headers.HeaderRow);
  size_t bestCount = CommonTexts(stored, *best);
  if (bestCount == stored.size()) return *best;
  const int32_t firstRow = std::max(1, headers.HeaderRow - kRowsSearched);
  const int32_t lastRow = std::min(rows.Texts().RowCount(sheet), headers.HeaderRow + kRowsSearched);
  // Scans upward in row order. A row above and a row below at the same distance with the same
  // count: the upper one is seen first, and the lower is not strictly nearer, so the upper one
  // stays. If no row shares any text, the stored row is kept.
  for (int32_t row = firstRow; row <= lastRow; ++row) {
    if (row == headers.HeaderRow) continue;
    const THeaderRow& candidate = rows.At(sheet, row);
    const size_t count = CommonTexts(stored, candidate);
    const bool nearer = std::abs(row - headers.HeaderRow) < std::abs(best->Row - headers.HeaderRow);
    if (count > bestCount || (count == bestCount && count > 0 && nearer)) {
      best = &candidate;
      bestCount = count;
    }
  }
  return *best;
}

struct TRuleFit {
  TFitKind Kind = TFitKind::Exact;
  TImportRule Rule;
  std::vector<std::string> Changes;
  std::string Refusal;
  // Common and Compared are summed over all rules into Similarity. Compared is the larger header
  // count, so extra columns in the workbook also lower the share.
  size_t Common = 0;
  size_t Compared = 0;
};

// A row moved above the sheet's first (a range that ended above its header
// row) stays a row number, so that it keeps meaning a row.
std::string RowText(int32_t row) { return std::to_string(std::max(row, 1)); }

// Where each column the rule reads stands now; a refusal text when one
// cannot be followed.
std::string FollowColumns(const TImportRule& rule, const TRuleHeaders& headers, const std::vector<TStoredText>& stored,
                          const THeaderRow& found, std::map<int32_t, int32_t>& moved,
                          std::vector<std::string>& changes) {
  // Columns the stored headers give no text for are collected here. They can stay only when
  // nothing else moved.
  std::vector<int32_t> unheaded;
  for (const int32_t column : RuleSourceColumns(rule)) {
    const std::string* text = headers.TextOf(column);
    if (!text) {
      unheaded.push_back(column);
      continue;
    }
    const std::string normal = NormalizeHeader(*text);
    const auto same = found.ColumnsOf.find(normal);
    if (same != found.ColumnsOf.end()) {
      const std::vector<int32_t>& columns = same->second;
      // Exactly one match: the column follows it. Several matches including its old column: it
      // stays put.
      if (columns.size() == 1) {
        moved[column] = columns.front();
      } else if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
        moved[column] = column;
      } else {
        return Ansi("Die Spalte ") + Guillemets(*text) + Ansi(" steht mehrfach in der Kopfzeile.");
      }
      continue;
    }
    // Renamed: the one column naming the same field under a text no stored
    // header has.
    const THeaderMeaning meaning = MeaningOfHeader(*text);
    int32_t renamed = -1;
    std::string newText;
    int candidates = 0;
    if (meaning != THeaderMeaning::None) {
      for (const auto& [candidate, candidateText] : found.Texts) {
        if (MeaningOfHeader(candidateText) != meaning) continue;
        const std::string candidateNormal = NormalizeHeader(candidateText);
        // A candidate whose text equals any stored header belongs to that header, so it cannot be
        // the renamed column.
        const bool storedElsewhere = std::any_of(stored.begin(), stored.end(), [&](const TStoredText& s) {
          return s.Normal == candidateNormal;
        });
        if (storedElsewhere) continue;
        ++candidates;
        renamed = candidate;
        newText = candidateText;
      }
    }
    // Zero or several candidates both refuse. A header with no known meaning always gets zero
    // candidates.
    if (candidates != 1) return Ansi("Die Spalte ") + Guillemets(*text) + Ansi(" gibt es nicht mehr.");
    moved[column] = renamed;
    changes.push_back(Ansi("Spalte ") + Guillemets(*text) + Ansi(" heißt jetzt ") + Guillemets(newText));
  }
  // The header row changing counts as a move even when every column keeps its index.
  const bool anyMoved = found.Row != headers.HeaderRow ||
                        std::any_of(moved.begin(), moved.end(), [](const auto& m) { return m.first != m.second; });
  if (anyMoved && !unheaded.empty()) {
    return Ansi("Die Spalte ") + ExcelColumnName(unheaded.front()) + Ansi(" hatte keinen Spaltenkopf.");
  }
  // Inverts the mapping so two source columns landing on one column are refused. Because moved is
  // a std::map, change lines come in order of the old column.
  std::map<int32_t, int32_t> targets;
  for (const auto& [from, to] : moved) {
    if (!targets.emplace(to, from).second) {
      return Ansi("Zwei Spalten der Regeln stehen jetzt in ") + ExcelColumnName(to) + ".";
    }
    if (from != to) {
      const std::string* text = headers.TextOf(from);
      changes.push_back(Ansi("Spalte ") + Guillemets(text ? *text : ExcelColumnName(from)) + Ansi(" jetzt ") +
                        ExcelColumnName(to) + Ansi(" statt ") + ExcelColumnName(from));
    }
  }
  return {};
}

TRuleFit FitRule(const TImportRule& rule, const TRuleHeaders& headers, THeaderRows& rows) {
  const TSheetTexts& texts = rows.Texts();
  TRuleFit fit;
  fit.Rule = rule;
  const int32_t sheet = RuleSheet(rule, texts);
  // No sheet or no usable stored text leaves the rule Exact with Common and Compared at 0, so it
  // does not affect Similarity.
  if (sheet < 0) return fit;
  std::vector<TStoredText> stored;
  for (const auto& [column, text] : headers.Columns) {
    std::string normal = NormalizeHeader(text);
    if (!normal.empty()) stored.push_back({column, text, std::move(normal)});
  }
  if (stored.empty()) return fit;
  const THeaderRow& found = FindHeaderRow(rows, sheet, headers, stored);
  fit.Common = CommonTexts(stored, found);
  fit.Compared = std::max(stored.size(), found.Texts.size());

  std::map<int32_t, int32_t> moved;
  fit.Refusal = FollowColumns(rule, headers, stored, found, moved, fit.Changes);
  if (!fit.Refusal.empty()) {
    fit.Kind = TFitKind::Refused;
    return fit;
  }
  // Only names that moved are rewritten; names not in moved, or mapped to themselves, stay as
  // written.
  for (const TRuleColumn ruleColumn : kSourceRuleColumns) {
    fit.Rule[ruleColumn] = RenameSourceColumns(rule[ruleColumn], [&](std::string_view name) {
      const auto to = moved.find(ExcelColumnIndex(name));
      return to == moved.end() || to->first == to->second ? std::string(name) : ExcelColumnName(to->second);
    });
  }

  const int32_t shift = found.Row - headers.HeaderRow;
  if (shift != 0) {
    fit.Changes.push_back(Ansi("Kopfzeile jetzt Zeile ") + std::to_string(found.Row) + Ansi(" statt ") +
                          std::to_string(headers.HeaderRow));
  }
  const int32_t from = RuleRowNumber(rule[rcFromRow]);
  const int32_t to = RuleRowNumber(rule[rcToRow]);
  // Only a positive from row moves. For example, a header moving from row 4 to row 6 turns a from
  // row of 5 into 7.
  if (from > 0 && shift != 0) fit.Rule[rcFromRow] = RowText(from + shift);
  if (to > 0) {
    int32_t newTo = to + shift;
    // A range that ended at the stored last article row is re-measured below the new header. The
    // new end is taken only if it is positive and not above the shifted from row. For example,
    // header 4→6 with to 40 and a new last row 55 gives 55, plus a change line because 55 ≠ 42.
    if (headers.LastArticleRow > 0 && to == headers.LastArticleRow) {
      const int32_t last = LastArticleRow(texts, sheet, found.Row + 1, RuleTableColumns(fit.Rule));
      if (last > 0 && last >= (from > 0 ? from + shift : last)) newTo = last;
    }
    if (newTo != to) fit.Rule[rcToRow] = RowText(newTo);
    if (newTo != to + shift) {
      fit.Changes.push_back(Ansi("Zeile bis jetzt ") + std::to_string(newTo) + Ansi(" statt ") + std::to_string(to));
    }
  }
  // Stays Exact only when no change was reported and every cell is the same.
  if (!fit.Changes.empty() || fit.Rule != rule) fit.Kind = TFitKind::Adapted;
  return fit;
}

}  // namespace

TRulesFit FitStoredRules(const std::vector<TStoredRule>& stored, const TSheetTexts& texts) {
  TRulesFit result;
  const bool anyHeaders = std::any_of(stored.begin(), stored.end(), [](const TStoredRule& r) { return r.Headers; });
  // No rule has headers: the kind stays Unchecked and Similarity stays 1.
  if (!anyHeaders) {
    for (const TStoredRule& rule : stored) result.Rules.push_back(rule.Rule);
    return result;
  }
  result.Kind = TFitKind::Exact;
  size_t common = 0;
  size_t compared = 0;
  THeaderRows rows(texts);
  for (const TStoredRule& rule : stored) {
    if (!rule.Headers) {
      result.Rules.push_back(rule.Rule);
      continue;
    }
    TRuleFit fit = FitRule(rule.Rule, *rule.Headers, rows);
    common += fit.Common;
    compared += fit.Compared;
    // Only the first refusing rule's reason is kept; later refusals do not overwrite it.
    if (fit.Kind == TFitKind::Refused && result.Kind != TFitKind::Refused) {
      result.Kind = TFitKind::Refused;
      result.Refusal = fit.Refusal;
    }
    if (fit.Kind == TFitKind::Adapted && result.Kind == TFitKind::Exact) result.Kind = TFitKind::Adapted;
    // The same change reported by several rules appears once, in first-seen order.
    for (std::string& change : fit.Changes)
      if (std::find(result.Changes.begin(), result.Changes.end(), change) == result.Changes.end())
        result.Changes.push_back(std::move(change));
    result.Rules.push_back(std::move(fit.Rule));
  }
  // For example, common 3 of compared 8 gives 0.375, which is below 0.5 and so Foreign. Foreign
  // overrides Refused and drops its reason.
  result.Similarity = compared ? static_cast<double>(common) / static_cast<double>(compared) : 1.0;
  if (result.Similarity < kSameLayoutShare) {
    result.Kind = TFitKind::Foreign;
    result.Refusal.clear();
  }
  if (result.Kind == TFitKind::Refused || result.Kind == TFitKind::Foreign) {
    result.Rules.clear();
    result.Changes.clear();
  }
  return result;
}

}  // namespace sp
