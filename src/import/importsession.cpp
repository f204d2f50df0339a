/*
 * Ties the order of the import form to an open workbook, its rule grid, the article table, and the
 * rules and pairings stores. ReceiveOrder connects the articles and reopens a workbook linked in
 * the INTERN note. OpenWorkbookWithRules reads the workbook and then loads or proposes rules for
 * its layout into workbookRules_ and the grid. SaveOrder and CheckRules run the same transfer on
 * the grid's rules, with pairings gathered by TransferOptions. Only SaveOrder fills the order
 * lines, stores the rules and held pairings, and records the link.
 */
#include "import/importsession.h"

#include <iterator>
#include <optional>

#include "datagrid/griddata.h"
#include "import/articletable.h"
#include "import/notelinks.h"
#include "import/ruleproposal.h"
#include "import/rulegrid.h"
#include "import/rulesstore.h"
#include "import/transfer.h"
#include "platform/stream.h"
#include "support/busyhook.h"
#include "support/text1252.h"

namespace sp {

// A count of one takes the singular; every other count, zero included, takes the plural with its
// number.
std::string NonNumbersQuestion(size_t lines) {
  return lines == 1 ? std::string("1 Position hat Werte, die keine Zahlen sind. Trotzdem \xFC" "bernehmen?")
                    : std::to_string(lines) + " Positionen haben Werte, die keine Zahlen sind. Trotzdem \xFC" "bernehmen?";
}

TImportSession::TImportSession(TCalcView& view, TImportView& importView, THostChannel& host)
    : TOrderSession(view, host), importView_(importView) {
  OrderLines().UseSecondLine = true;  // the long texts ride in the lines' second line
}

TImportSession::~TImportSession() = default;

// A new table drops the catalog, because the catalog was read from the old table.
void TImportSession::ConnectArticles() {
  articles_ = std::make_unique<TArticleTable>(Head().ConnectPath);
  catalog_.reset();
}

const TArticleCatalog& TImportSession::ArticleCatalog() {
  if (!articles_) ConnectArticles();
  if (!catalog_) catalog_.emplace(articles_->AllArticles());
  return *catalog_;
}

void TImportSession::ShowArticlesFailure(const std::exception& error) {
  ShowFailure(error, TFailureAction::ReadArticles, TArticleTable::FileName(Head().ConnectPath));
}

// Only EDatabaseError is caught here. The check for a net order runs whether or not the table
// connected.
void TImportSession::ReceiveOrder(int32_t mode) {
  TOrderSession::ReceiveOrder(mode);
  try {
    if (!articles_) ConnectArticles();
  } catch (const EDatabaseError& error) {
    ShowArticlesFailure(error);  // "Übernehmen" and "Prüfen" try again
  }
  if (!Head().Netto) {
    View().ShowMessage(kOrderNotNet);
    View().PostClose();
    return;
  }
  View().SetCaption(Head().ADRESSNAME);
  ReopenLinkedWorkbook();
}

void TImportSession::ReopenLinkedWorkbook() {
  // Links are read only when the map has an INTERN record; otherwise nothing is reopened.
  if (!Map().Locate("Ident", "INTERN")) return;
  const std::vector<std::string> links = WorkbookLinksOfNote(ReadValueStream()->ReadRest());
  if (links.empty()) return;
  size_t chosen = 0;
  if (links.size() > 1) {
    const int position = importView_.ChooseLinkedWorkbook(LinkDisplayList(links));
    // A negative or out-of-range choice opens nothing.
    if (position < 0 || static_cast<size_t>(position) >= links.size()) return;
    chosen = static_cast<size_t>(position);
  }
  const std::string fileName = ResolveLink(links[chosen], true);
  if (fileName.empty()) return;
  importView_.ProcessPendingEvents();
  // Set before opening because OpenWorkbook reads the file name from it.
  WorkbookFileName = fileName;
  try {
    OpenWorkbookWithRules();
  } catch (const std::exception& error) {
    WorkbookFileName.clear();  // the order stays open without a workbook
    ShowFailure(error, TFailureAction::OpenWorkbook, fileName);
  }
}

void TImportSession::OpenWorkbookWithRules() {
  OpenWorkbook();
  importView_.ShowOpenedWorkbook();
  LoadRulesForLayout();
  importView_.ShowLoadedRules();
}

void TImportSession::OpenWorkbook() {
  {
    TBusyScope busy;
    workbook_.Open(WorkbookFileName, progress_);
  }
  // The state of the former workbook is reset only after Open succeeded, so a failed read leaves
  // the old rules, grid and pick list in place. Held pairings are dropped too, since they belonged
  // to the former rules.
  TDataGridData& rules = importView_.RuleGrid();
  rules.Clear();
  workbookRules_ = TWorkbookRules();
  heldPairings_.clear();
  importView_.ShowRulesNotice({});
  TColumn* sheetColumn = rules.Columns().Find(rules.IndexOfField(RuleFieldName(rcSheet)));
  if (!sheetColumn) return;
  sheetColumn->PickList.clear();
  const TSheetTexts& texts = workbook_.Texts();
  for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet) sheetColumn->PickList.push_back(texts.Caption(sheet));
}

void TImportSession::LoadRulesForLayout() {
  std::string storeFileName;
  try {
    // StoreFileName can raise; the grid then stays as empty as OpenWorkbook left it.
    storeFileName = StoreFileName(Head().ConnectPath);
  } catch (const Exception& error) {
    ShowFailure(error, TFailureAction::ReadStore, StoreFilePath(Head().ConnectPath));
    return;
  }
  TRulesStore store(storeFileName);
  workbookRules_ = RulesForWorkbook(store, workbook_, true);
  // On a refusal the grid stays empty unless the clerk accepts the proposal. The proposal keeps
  // whatever EntryKey the refusal carried.
  if (workbookRules_.Source == TRulesSource::Refused) {
    importView_.ShowRulesNotice(RulesNotice(workbookRules_));
    if (importView_.Confirm(workbookRules_.Refusal + Ansi(" Regeln aus den Spaltenköpfen vorschlagen?"))) ProposeRules();
    return;
  }
  if (!workbookRules_.Rules.empty()) RulesToGrid(workbookRules_.Rules, importView_.RuleGrid());
  importView_.ShowRulesNotice(RulesNotice(workbookRules_));
}

bool TImportSession::ProposeRules() {
  std::vector<TImportRule> rules = sp::ProposeRules(workbook_.Texts());
  // When no table is found, workbookRules_ and the grid stay as they were.
  if (rules.empty()) return false;
  // Rules proposed for a layout whose entry was found replace that entry,
  // so that the entry found next time holds them.
  std::string entryKey = std::move(workbookRules_.EntryKey);
  workbookRules_ = TWorkbookRules();
  workbookRules_.Source = TRulesSource::Proposed;
  workbookRules_.Rules = std::move(rules);
  workbookRules_.EntryKey = std::move(entryKey);
  RulesToGrid(workbookRules_.Rules, importView_.RuleGrid());
  importView_.ShowRulesNotice(RulesNotice(workbookRules_));
  return true;
}

TTransferOptions TImportSession::TransferOptions(TPairings& pairings) const {
  TTransferOptions options = transferOptions_;
  // Without an open workbook no pairings are read, and `pairings` is left as it was.
  if (!workbook_.IsOpen()) return options;
  const std::string& entryKey = workbookRules_.EntryKey;
  if (!entryKey.empty())
    pairings = TPairingStore(PairingFileName(StoreFilePath(Head().ConnectPath))).PairingsOfEntry(entryKey);
  // For the same text, a held pick wins over the stored one.
  for (const auto& [text, id] : heldPairings_) pairings[text] = id;
  options.Pairings = &pairings;
  return options;
}

bool TImportSession::PairArticle(const std::string& text, const std::string& id) {
  const std::string& entryKey = workbookRules_.EntryKey;
  // Without a store entry the pick is only held in memory, and this always returns true.
  if (entryKey.empty()) {
    heldPairings_[text] = id;
    return true;
  }
  heldPairings_.erase(text);  // an older pick not yet written would cover this one
  return TPairingStore(PairingFileName(StoreFileName(Head().ConnectPath))).Pair(entryKey, text, id);
}

bool TImportSession::UnpairArticle(const std::string& text) {
  // Returns true when the text was held or was removed from the entry's pairings.
  const bool held = heldPairings_.erase(text) > 0;
  const std::string& entryKey = workbookRules_.EntryKey;
  if (entryKey.empty()) return held;
  return TPairingStore(PairingFileName(StoreFileName(Head().ConnectPath))).Unpair(entryKey, text) || held;
}

bool TImportSession::SaveOrder() {
  TTransferReport report;
  TDXFDataStack lines;
  try {
    if (!articles_) ConnectArticles();
    TBusyScope busy;
    // Declared inside the try because options.Pairings points at it, so it must live until
    // BuildOrderLines returns.
    TPairings pairings;
    lines = BuildOrderLines(RulesFromGrid(importView_.RuleGrid()), workbook_.Texts(), *articles_, Head().CPSTEUERHIGH,
                            progress_, &report, TransferOptions(pairings));
  } catch (const EDatabaseError& error) {
    ShowArticlesFailure(error);
    return false;
  } catch (const EArticlesUnavailable& error) {
    ShowArticlesFailure(error);
    return false;
  }
  // Nothing is written unless the transfer gave lines and the clerk accepted any non-numbers. The
  // grid is filled before the frame's SaveOrder writes the map.
  if (lines.Empty()) {
    View().ShowMessage(std::string(kNoLinesTransferred));
    return false;
  }
  if (report.LinesWithNonNumbers > 0 && !importView_.Confirm(NonNumbersQuestion(report.LinesWithNonNumbers)))
    return false;
  lines.FillGrid(OrderLines());
  StoreRulesForLayout();
  RecordWorkbookLinkInNote();
  return TOrderSession::SaveOrder();
}

TDXFDataStack TImportSession::CheckRules(TTransferReport& report) {
  if (!articles_) ConnectArticles();
  TBusyScope busy;
  TPairings pairings;
  TDXFDataStack lines = BuildOrderLines(RulesFromGrid(importView_.RuleGrid()), workbook_.Texts(), *articles_,
                                        Head().CPSTEUERHIGH, progress_, &report, TransferOptions(pairings));
  AddLayoutChanges(workbookRules_, report);
  return lines;
}

// The store is a convenience: a transfer never fails for it. The grid's
// rules belong to the entry they were stored in from now on, so that the
// next "Übernehmen" replaces it rather than making another.
void TImportSession::StoreRulesForLayout() {
  try {
    const std::string storeFileName = StoreFileName(Head().ConnectPath);
    TRulesStore store(storeFileName);
    // Taken before storing, because storing sets EntryKey; the flag tells StoreHeldPairings
    // whether the entry was just made.
    const bool newEntry = workbookRules_.EntryKey.empty();
    const std::optional<std::string> entryKey =
        StoreWorkbookRules(store, workbook_, workbookRules_.EntryKey, RulesFromGrid(importView_.RuleGrid()));
    // An empty result means nothing was stored, and the held pairings stay held.
    if (!entryKey) return;
    workbookRules_.EntryKey = *entryKey;
    StoreHeldPairings(storeFileName, newEntry);
  } catch (...) {
  }
}

void TImportSession::StoreHeldPairings(const std::string& storeFileName, bool newEntry) {
  TPairingStore pairings(PairingFileName(storeFileName));
  const std::string& entryKey = workbookRules_.EntryKey;
  if (newEntry) {
    // A new entry takes all held pairings at once, and they are dropped only when that write
    // succeeds.
    if (pairings.StartEntry(entryKey, heldPairings_)) heldPairings_.clear();
    return;
  }
  for (auto held = heldPairings_.begin(); held != heldPairings_.end();)
    held = pairings.Pair(entryKey, held->first, held->second) ? heldPairings_.erase(held) : std::next(held);
}

void TImportSession::RecordWorkbookLinkInNote() {
  if (!Map().Locate("Ident", "INTERN")) return;
  // The note's current value is read and written back with the workbook's link recorded in it.
  TMemoryStream note(RecordWorkbookLink(ReadValueStream()->ReadRest(), WorkbookFileName));
  WriteValueStream("INTERN", note);
}

}  // namespace sp
