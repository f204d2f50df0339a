// Which rules a workbook gets when it is opened, and how they are stored
// again. A store entry belongs to a workbook's layout by its sheet names
// (the layout key) and, where its rules were stored with them, by the header
// texts of the tables they read (ruleheaders.h). Several layouts with the
// same sheet names keep several entries: the first has the layout key
// itself, each further one the key with a suffix (rulesstore.h).
//
// RulesForWorkbook chooses, among the entries of the workbook's sheet names:
// - an entry whose headers still stand where they stood: its rules, with a
//   range that ended at its table's last article row ending at that table's
//   last article row now ("stored", or "adapted" when a row changed);
// - else one whose headers moved (a column inserted, removed, moved or
//   renamed to a synonym; the header row moved): its rules following their
//   headers ("adapted", one German line per change);
// - an entry stored without header texts: its rules as they are ("stored");
// - an entry whose headers changed in a way that cannot be followed without
//   doubt (a header its rules read is gone, two columns with the same header
//   moved): "refused", with the German reason and no rules;
// - no entry, or only entries whose headers share little with the
//   workbook's (another supplier's layout under the same sheet names): the
//   rules proposed from the workbook's headers when asked for, else none.
//
// Pure functions of the store's entries and the workbook's texts; the store
// file is only read here. Not thread-safe. Raise nothing but allocation
// failures.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/importrules.h"
#include "import/ruleadaptation.h"
#include "import/sheettexts.h"
#include "import/transferreport.h"

namespace sp {

class TImportWorkbook;
class TRulesStore;

enum class TRulesSource { None, Stored, Adapted, Proposed, Refused };

struct TWorkbookRules {
  TRulesSource Source = TRulesSource::None;
  // The rules to show and apply; empty for None and Refused.
  std::vector<TImportRule> Rules;
  // The store entry the rules came from, which storing them replaces; empty
  // when storing them makes a new entry (no fitting entry, or a refusal: a
  // layout that refuses may be another supplier's, whose entry must stay).
  std::string EntryKey;
  // Adapted: what changed, one line each ("Spalte «Menge» jetzt D statt C",
  // "Kopfzeile jetzt Zeile 9 statt 7").
  std::vector<std::string> Changes;
  // Refused: why the stored rules are not applied.
  std::string Refusal;
};

// "stored", "adapted", "proposed"; "" for None and Refused.
std::string_view RulesSourceName(TRulesSource source);

// The rules for the open `workbook` from the entries of its layout key in
// `store` (read from its file), as described above. With `propose`, a
// workbook without fitting entry gets the proposal (ruleproposal.h).
TWorkbookRules RulesForWorkbook(TRulesStore& store, const TImportWorkbook& workbook, bool propose);

// The rules of a store entry's rows (the DATA value) with the header texts
// they were stored with; nothing when the rows do not load whole.
std::optional<std::vector<TStoredRule>> StoredRulesOf(const std::string& rows);

// The German line the window shows above the rule grid for `rules`: where
// they came from and, when adapted, what changed; empty for None.
std::string RulesNotice(const TWorkbookRules& rules);

// Puts one LayoutChanged entry per change of adapted `rules` in front of
// `report`'s entries.
void AddLayoutChanges(const TWorkbookRules& rules, TTransferReport& report);

// Stores `rules` with the header texts of the open `workbook` under the
// entry `entryKey` (replacing it in its place) or, when that is empty, under
// a new entry of the workbook's layout key. The entry key used (the entry's
// pairings are kept under it, pairingstore.h); nothing when the store could
// not be written (rulesstore.h).
std::optional<std::string> StoreWorkbookRules(TRulesStore& store, const TImportWorkbook& workbook,
                                              std::string_view entryKey, const std::vector<TImportRule>& rules);

}  // namespace sp
