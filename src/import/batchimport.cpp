/*
 * Carries out the batch path. RunBatchCommand answers help and command-line errors itself and
 * hands a parsed --apply to RunBatchImport. That function opens the workbook, then the article
 * table, then picks the rules, then builds and formats the order lines. Each stage that fails
 * stops the run with its own exit status and a message appended to err, so only the first failure
 * is reported. Lines are built into a data stack and read back through an order-lines grid, the
 * form the host would receive.
 */
#include "import/batchimport.h"

#include <memory>
#include <optional>

#include "datagrid/griddata.h"
#include "frame/orderlines.h"
#include "import/articletable.h"
#include "import/batchoutput.h"
#include "import/importworkbook.h"
#include "import/layoutrules.h"
#include "import/pairingstore.h"
#include "import/ruleproposal.h"
#include "import/rulesstore.h"
#include "import/transfer.h"
#include "support/files.h"
#include "support/text1252.h"

namespace sp {

namespace {

// Every message for err goes through here: it is converted from Windows-1252 to UTF-8 and ended by
// a line break.
std::string Line(std::string_view ansi) { return AnsiToUtf8(ansi) + "\n"; }

// Joins the captions of all sheets with ", ", giving e.g. "A, B"; a workbook without sheets gives
// an empty text.
std::string JoinedCaptions(const TSheetTexts& texts) {
  std::string joined;
  for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet)
    joined += (sheet ? ", " : "") + texts.Caption(sheet);
  return joined;
}

// The rules the workbook's layout gets from the store (or the proposal);
// nothing, with the reason in `err` and the exit status in `status`, when
// there are none to apply.
std::optional<TWorkbookRules> RulesToApply(const TBatchOptions& options, const TImportWorkbook& workbook,
                                           std::string& err, int& status) {
  // Set first, so every return without rules reports 4; only a refusal changes it to 6.
  status = kBatchNoRules;
  const std::string storeFile = options.RulesFile.value_or(StoreFilePath(options.ArticlesFolder));
  // Only a store file named on the command line is checked for existence here; the default store
  // below the articles folder is not.
  if (options.RulesFile && !FileExistsSafe(storeFile)) {
    err += Line(Ansi("Die Regeldatei ") + storeFile + Ansi(" gibt es nicht."));
    return std::nullopt;
  }
  TRulesStore store(storeFile);
  TWorkbookRules rules = RulesForWorkbook(store, workbook, options.Propose);
  switch (rules.Source) {
    case TRulesSource::Stored:
    case TRulesSource::Adapted:
    case TRulesSource::Proposed: return rules;
    case TRulesSource::Refused:
      err += Line(rules.Refusal);
      status = kBatchRulesRefused;
      return std::nullopt;
    case TRulesSource::None: break;
  }
  // With no rules found, the message says either that the proposal found no table or that nothing
  // is stored for these sheets.
  if (options.Propose) {
    err += Line(kNoTableFound);
  } else {
    err += Line(Ansi("Für das Layout dieser Arbeitsmappe (Tabellen: ") + JoinedCaptions(workbook.Texts()) +
                Ansi(") sind keine Regeln gespeichert."));
  }
  return std::nullopt;
}

// The lines as the host would receive them: written into an order-lines
// grid as the import does, and read back from it.
std::vector<TOrderLine> OrderLinesOf(const TDXFDataStack& lines) {
  if (lines.Empty()) return {};
  TDataGridData grid;
  DefineOrderLineColumns(grid);
  // Makes the grid carry each line's second line, which the output prints as SecondField.
  grid.UseSecondLine = true;
  lines.FillGrid(grid);
  return OrderLinesOfGrid(grid);
}

}  // namespace

int RunBatchCommand(const std::vector<std::string>& parameters, std::string& out, std::string& err) {
  const TBatchCommand command = ParseBatchCommand(parameters);
  switch (command.Kind) {
    case TBatchCommand::Help:
      out += BatchUsage();
      return kBatchDone;
    case TBatchCommand::Invalid:
      err += "sheetpull: " + Line(command.Error) + BatchUsage();
      return kBatchBadCommand;
    case TBatchCommand::Apply:
      break;
  }
  return RunBatchImport(command.Options, out, err);
}

int RunBatchImport(const TBatchOptions& options, std::string& out, std::string& err) {
  TImportWorkbook workbook;
  try {
    workbook.Open(options.Workbook);
  } catch (const Exception& error) {
    err += Line(error.Message());
    return kBatchNoWorkbook;
  }
  std::unique_ptr<TArticleTable> articles;
  try {
    articles = std::make_unique<TArticleTable>(options.ArticlesFolder);
  } catch (const Exception& error) {
    err += Line(error.Message());
    return kBatchNoArticles;
  }
  int status = kBatchDone;
  const std::optional<TWorkbookRules> rules = RulesToApply(options, workbook, err, status);
  if (!rules) return status;

  TBatchResult result;
  result.Workbook = options.Workbook;
  result.Layout = workbook.LayoutKey();
  result.RulesSource = std::string(RulesSourceName(rules->Source));
  result.Rules = rules->Rules;
  result.Changes = rules->Changes;
  for (int32_t sheet = 0; sheet < workbook.Texts().SheetCount(); ++sheet)
    result.SheetCaptions.push_back(workbook.Texts().Caption(sheet));
  // An EImportError from reading pairings, building lines or adding changes ends the run with
  // status 5; other exceptions pass to the caller.
  try {
    // Proposed rules have no entry yet, and so no pairings.
    const TPairings pairings =
        rules->EntryKey.empty()
            ? TPairings()
            : TPairingStore(PairingFileName(options.RulesFile.value_or(StoreFilePath(options.ArticlesFolder))))
                  .PairingsOfEntry(rules->EntryKey);
    TTransferOptions transferOptions;
    transferOptions.ReadableNumbers = options.ReadableNumbers;
    // Only the address is stored, so the pairings must outlive BuildOrderLines; both live in this
    // block.
    transferOptions.Pairings = &pairings;
    result.Lines = OrderLinesOf(BuildOrderLines(rules->Rules, workbook.Texts(), *articles, options.TaxRate, nullptr,
                                                &result.Report, transferOptions));
    AddLayoutChanges(*rules, result.Report);
  } catch (const EImportError& error) {
    err += Line(error.Message());
    return kBatchNoLines;
  }
  // The result is printed even when it holds no line, so the report explaining why still appears
  // before status 5 is returned below.
  switch (options.Format) {
    case TBatchFormat::Text: out += FormatBatchText(result); break;
    case TBatchFormat::Json: out += FormatBatchJson(result); break;
    case TBatchFormat::Csv:
      out += FormatBatchCsv(result);
      // With CSV, stdout holds only the rows, so the report goes to err.
      err += FormatBatchReport(result);
      break;
  }
  if (result.Lines.empty()) {
    err += Line(kNoLinesTransferred);
    return kBatchNoLines;
  }
  return kBatchDone;
}

}  // namespace sp
