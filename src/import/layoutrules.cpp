/*
 * Turns store entries into rules for an opened workbook and back. StoredRulesOf loads an entry's
 * rows into a grid with second lines and pairs each rule with its decoded headers;
 * RulesForWorkbook fits every loadable entry of the layout key, keeps the best by rank and
 * similarity and falls back to a proposal; StoreWorkbookRules writes rules back with their
 * captured headers.
 */
#include "import/layoutrules.h"

#include <optional>

#include "datagrid/griddata.h"
#include "import/importworkbook.h"
#include "import/ruleadaptation.h"
#include "import/rulegrid.h"
#include "import/ruleheaders.h"
#include "import/ruleproposal.h"
#include "import/rulesstore.h"
#include "platform/stream.h"
#include "support/text1252.h"

namespace sp {

namespace {

// A rule grid that keeps second lines, where the headers travel.
void DefineStoreGrid(TDataGridData& grid) {
  DefineRuleGridColumns(grid);
  grid.UseSecondLine = true;
}

}  // namespace

std::optional<std::vector<TStoredRule>> StoredRulesOf(const std::string& rows) {
  TDataGridData grid;
  DefineStoreGrid(grid);
  TMemoryStream stream(rows);
  // Rows that do not load whole give nothing, so the caller skips the entry rather than use part
  // of it.
  if (!grid.LoadFromStream(stream)) return std::nullopt;
  std::vector<TStoredRule> stored;
  const std::vector<TImportRule> rules = RulesFromGrid(grid);
  for (size_t i = 0; i < rules.size(); ++i) {
    const int row = grid.FixedRows() + static_cast<int>(i);
    // The i-th rule takes the headers stored with data row FixedRows()+i, so rules and rows are
    // paired by position.
    stored.push_back({rules[i], DecodeRuleHeaders(grid.Cell(-2, row))});
  }
  return stored;
}

namespace {

std::string RowsToStore(const std::vector<TImportRule>& rules, const TSheetTexts& texts) {
  TDataGridData grid;
  DefineStoreGrid(grid);
  RulesToGrid(rules, grid);
  for (size_t i = 0; i < rules.size(); ++i) {
    if (const std::optional<TRuleHeaders> headers = CaptureRuleHeaders(rules[i], texts))
      grid.SetSecondLine(grid.FixedRows() + static_cast<int>(i), EncodeRuleHeaders(*headers));
  }
  TMemoryStream stream;
  // A failed save yields an empty string, which StoreWorkbookRules reads as a failure.
  if (!grid.SaveToStream(stream)) return {};
  return stream.Bytes();
}

// Which fit wins among the entries of one layout key: one that fits or
// follows its headers, then a refusal (a layout of that supplier moved), then
// rules stored without headers, as they always were taken.
int Rank(TFitKind kind) {
  // An Adapted fit (3) beats an Unchecked one (1) whatever their similarity; Foreign ranks lowest
  // and maps to no source.
  switch (kind) {
    case TFitKind::Exact: return 4;
    case TFitKind::Adapted: return 3;
    case TFitKind::Refused: return 2;
    case TFitKind::Unchecked: return 1;
    case TFitKind::Foreign: return 0;
  }
  return 0;
}

TRulesSource SourceOf(TFitKind kind) {
  switch (kind) {
    case TFitKind::Exact:
    // Unchecked rules are used as stored, so they count as Stored too.
    case TFitKind::Unchecked: return TRulesSource::Stored;
    case TFitKind::Adapted: return TRulesSource::Adapted;
    case TFitKind::Refused: return TRulesSource::Refused;
    case TFitKind::Foreign: return TRulesSource::None;
  }
  return TRulesSource::None;
}

}  // namespace

std::string_view RulesSourceName(TRulesSource source) {
  switch (source) {
    case TRulesSource::Stored: return "stored";
    case TRulesSource::Adapted: return "adapted";
    case TRulesSource::Proposed: return "proposed";
    case TRulesSource::None:
    case TRulesSource::Refused: return "";
  }
  return "";
}

TWorkbookRules RulesForWorkbook(TRulesStore& store, const TImportWorkbook& workbook, bool propose) {
  std::optional<TRulesFit> best;
  std::string bestKey;
  for (const TStoreEntry& entry : store.EntriesOfLayout(workbook.LayoutKey())) {
    std::optional<std::vector<TStoredRule>> stored = StoredRulesOf(entry.Rows);
    if (!stored) continue;
    // Adoption comes before fitting so a CSV's rules name the sheet they are fitted against.
    for (TStoredRule& rule : *stored) workbook.AdoptStoredRule(rule.Rule);
    TRulesFit fit = FitStoredRules(*stored, workbook.Texts());
    // Strict comparisons keep the earlier entry on a tie of rank and similarity.
    const bool better = !best || Rank(fit.Kind) > Rank(best->Kind) ||
                        (Rank(fit.Kind) == Rank(best->Kind) && fit.Similarity > best->Similarity);
    if (better) {
      best = std::move(fit);
      bestKey = entry.Key;
    }
  }
  TWorkbookRules result;
  if (best) result.Source = SourceOf(best->Kind);
  // A best fit that is Foreign maps to None and so also falls through to the proposal; a proposal
  // that comes back empty leaves the source None.
  if (result.Source == TRulesSource::None) {
    if (propose) {
      result.Rules = ProposeRules(workbook.Texts());
      if (!result.Rules.empty()) result.Source = TRulesSource::Proposed;
    }
    return result;
  }
  result.Rules = std::move(best->Rules);
  result.Changes = std::move(best->Changes);
  // The refusal text is built for every source and cleared unless refused; only non-refused
  // results name their entry, so storing after a refusal makes a new entry.
  result.Refusal = Ansi("Die gespeicherten Regeln passen nicht mehr zu dieser Arbeitsmappe: ") + best->Refusal;
  if (result.Source != TRulesSource::Refused) {
    result.Refusal.clear();
    result.EntryKey = bestKey;
  }
  return result;
}

std::string RulesNotice(const TWorkbookRules& rules) {
  switch (rules.Source) {
    case TRulesSource::None: return {};
    case TRulesSource::Stored: return Ansi("Die für dieses Layout gespeicherten Regeln wurden geladen.");
    case TRulesSource::Proposed:
      return Ansi("Diese Regeln wurden aus den Spaltenköpfen vorgeschlagen. Bitte mit „Prüfen“ kontrollieren.");
    case TRulesSource::Refused: return rules.Refusal;
    case TRulesSource::Adapted: {
      std::string notice = Ansi("Gespeicherte Regeln angepasst: ");
      // Changes are joined by "; " and closed with a period: two changes A and B end as ": A; B.".
      for (size_t i = 0; i < rules.Changes.size(); ++i) notice += (i ? "; " : "") + rules.Changes[i];
      return notice + ".";
    }
  }
  return {};
}

void AddLayoutChanges(const TWorkbookRules& rules, TTransferReport& report) {
  if (rules.Source != TRulesSource::Adapted) return;
  std::vector<TReportEntry> changes;
  for (const std::string& change : rules.Changes) {
    TReportEntry& entry = changes.emplace_back();
    entry.Reason = TReportReason::LayoutChanged;
    entry.Rule = -1;
    entry.Detail = change;
  }
  // Collecting first and inserting once keeps the changes in their order, ahead of the entries
  // already there.
  report.Entries.insert(report.Entries.begin(), changes.begin(), changes.end());
}

std::optional<std::string> StoreWorkbookRules(TRulesStore& store, const TImportWorkbook& workbook,
                                              std::string_view entryKey, const std::vector<TImportRule>& rules) {
  const std::string rows = RowsToStore(rules, workbook.Texts());
  if (rows.empty()) return std::nullopt;
  // An empty entry key lets the store choose the new entry's key, which is returned; a given key
  // is replaced and returned unchanged.
  if (entryKey.empty()) return store.SaveNewLayoutEntry(workbook.LayoutKey(), rows);
  if (!store.SaveRulesForLayout(entryKey, rows)) return std::nullopt;
  return std::string(entryKey);
}

}  // namespace sp
