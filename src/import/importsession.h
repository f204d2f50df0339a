// TImportSession: the window-free part of the import form TFFunction1. It
// adds to the order's life (TOrderSession) the open workbook, the article
// table and the import's side of receiving and saving the order:
//
// ReceiveOrder: the frame's steps, then the article table of the order's
// ConnectPath is connected once (a failure is shown as ReadArticles, see
// frame/failuretext.h, and the import goes on without it); an order
// that is not net gets "Der Auftrag muss in <B>Netto</B> vorliegen." and a
// close request and nothing more; else the caption becomes ADRESSNAME and a
// workbook linked in the note INTERN is opened again (one link at once,
// several through the view's selection box, cancel opens nothing).
//
// SaveOrder ("Übernehmen"): the rules go through the transfer; when that
// gives no line, kNoLinesTransferred is shown and nothing is stored, written
// or sent (false). When lines hold a quantity, price or discount the host
// cannot read as a number, the view is asked once (NonNumbersQuestion); no
// writes nothing either (false). Else the lines fill the order-lines grid,
// the rules are stored for
// the workbook's layout with their header texts, in the entry they came from
// or a new one, which takes the article pairings held for it and holds the
// rules from then on (failures ignored), the workbook's link is recorded
// in the note, and the frame's SaveOrder writes the map. A failure of the
// article table (connecting it, or EArticlesUnavailable during the transfer)
// is shown as ReadArticles and gives false; other errors of the transfer
// propagate. Nothing is written then.
//
// Both find a line's article first by the pairings of the rules store entry
// the rules belong to (import/pairingstore.h, beside the rules store) and
// those held for rules without one, which PairArticle and UnpairArticle keep.
//
// CheckRules ("Prüfen"): the same transfer on the same rules, workbook and
// article table, with its report (led by what was adapted of stored rules);
// it writes nothing: the order-lines grid,
// the rules store, the map, the note and the host are untouched. Its errors
// propagate.
//
// Opening a workbook and the transfer show the busy cursor (support/busyhook.h)
// and report their progress to the sink given to SetProgress.
//
// The view, channel, order-lines grid and progress sink must outlive the
// session. Owner thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "frame/ordersession.h"
#include "import/articlecatalog.h"
#include "import/articlelookup.h"
#include "import/importview.h"
#include "import/importworkbook.h"
#include "import/layoutrules.h"
#include "import/transferlines.h"
#include "import/pairingstore.h"
#include "import/transfer.h"
#include "import/transferreport.h"
#include "support/progress.h"

namespace sp {

inline constexpr const char* kOrderNotNet = "Der Auftrag muss in <B>Netto</B> vorliegen.";

// "3 Positionen haben Werte, die keine Zahlen sind. Trotzdem übernehmen?"
std::string NonNumbersQuestion(size_t lines);

class TImportSession : public TOrderSession {
 public:
  TImportSession(TCalcView& view, TImportView& importView, THostChannel& host);
  ~TImportSession() override;

  void ReceiveOrder(int32_t mode) override;
  bool SaveOrder() override;
  // The lines "Übernehmen" would write, and `report` what each row gave.
  TDXFDataStack CheckRules(TTransferReport& report);

  // The open workbook's file name as chosen or reopened (Windows-1252).
  std::string WorkbookFileName;
  TImportWorkbook& Workbook() { return workbook_; }

  // Opening a workbook, the one way the form and the reopening of a linked
  // workbook take: OpenWorkbook, the view's ShowOpenedWorkbook,
  // LoadRulesForLayout, the view's ShowLoadedRules. Raises what OpenWorkbook
  // raises, with everything as it was.
  void OpenWorkbookWithRules();
  // The data side of opening: reads WorkbookFileName, then empties the
  // rule grid and lists the sheets in the "sheet" pick list. Raises what the
  // reader raises; the workbook, the rules and the pick list that were there
  // then stay.
  void OpenWorkbook();
  // Fills the rule grid with the rules the open workbook's layout gets
  // (layoutrules.h): stored, adapted, or proposed when nothing is stored for
  // it, and shows the view's notice of where they came from. When stored
  // rules no longer fit, the view shows why and is asked whether to take
  // the proposal instead. When the store's folder cannot be created
  // ("Das Verzeichnis kann nicht erstellt werden") that is shown as ReadStore
  // and the grid stays empty.
  void LoadRulesForLayout();
  // Replaces the rule grid's rows with the rules proposed from the open
  // workbook's headers and shows the notice; false, the grid unchanged, when
  // no table is found. Storing them later replaces the entry the grid's
  // rules came from, if any.
  bool ProposeRules();
  // How the rule grid's rules came to it when the workbook opened or was
  // last proposed for.
  const TWorkbookRules& WorkbookRules() const { return workbookRules_; }

  // Remembers that the line text `text` (PairingText) of the open workbook
  // stands for the article `id`, or forgets it. Pairings belong to the rules
  // store entry of the rule grid's rules (WorkbookRules().EntryKey), one
  // supplier's layout, and are written at once; for rules without an entry
  // (proposed for a new layout, or after a refusal) the session holds them
  // until "Übernehmen" stores the rules in a new entry, and drops them when
  // another workbook is opened. False when the pairings file could not be
  // written; UnpairArticle also when `text` was not paired. Raises as
  // StoreFolder.
  bool PairArticle(const std::string& text, const std::string& id);
  bool UnpairArticle(const std::string& text);

  // The articles for the clerk's search, read from the article table on the
  // first call after it was connected (connecting it first if need be).
  // Raises what connecting and reading raise.
  const TArticleCatalog& ArticleCatalog();

  // The article table; the order's own is connected on the first order or,
  // failing that, on the first transfer. Tests put theirs in.
  void SetArticles(std::unique_ptr<IArticleLookup> articles) {
    articles_ = std::move(articles);
    catalog_.reset();
  }
  bool ArticlesConnected() const { return articles_ != nullptr; }

  // Whether the transfer writes quantities, prices and discounts in the
  // regional number form where their meaning is certain (TTransferOptions).
  void SetReadableNumbers(bool on) { transferOptions_.ReadableNumbers = on; }
  bool ReadableNumbers() const { return transferOptions_.ReadableNumbers; }

  // Where opening and the transfer report their progress (nullptr: nowhere).
  void SetProgress(IProgress* progress) { progress_ = progress; }

 private:
  void ConnectArticles();
  void ShowArticlesFailure(const std::exception& error);
  // The transfer's options with the pairings of the rules' entry and the
  // held ones read into `pairings`.
  TTransferOptions TransferOptions(TPairings& pairings) const;
  void ReopenLinkedWorkbook();
  void StoreRulesForLayout();
  // Writes the held pairings under the rules' entry, which `newEntry` says
  // was just made (it then holds exactly them); those written are no longer
  // held.
  void StoreHeldPairings(const std::string& storeFileName, bool newEntry);
  void RecordWorkbookLinkInNote();

  TImportView& importView_;
  TImportWorkbook workbook_;
  std::unique_ptr<IArticleLookup> articles_;
  std::optional<TArticleCatalog> catalog_;
  IProgress* progress_ = nullptr;
  TWorkbookRules workbookRules_;
  TPairings heldPairings_;
  TTransferOptions transferOptions_;
};

}  // namespace sp
