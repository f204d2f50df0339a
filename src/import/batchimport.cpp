#include "import/batchimport.h"

#include <memory>
#include <optional>

#include "datagrid/griddata.h"
#include "frame/orderlines.h"
#include "import/articletable.h"
#include "import/batchoutput.h"
#include "import/importworkbook.h"
#include "import/rulegrid.h"
#include "import/rulesstore.h"
#include "import/transfer.h"
#include "platform/stream.h"
#include "support/files.h"
#include "support/text1252.h"

namespace sp {

namespace {

std::string Line(std::string_view ansi) { return AnsiToUtf8(ansi) + "\n"; }

std::string JoinedCaptions(const TSheetTexts& texts) {
  std::string joined;
  for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet)
    joined += (sheet ? ", " : "") + texts.Caption(sheet);
  return joined;
}

// The stored rule grid of `layout` read into rules; nothing, with the reason
// in `err`, when there is none to use.
std::optional<std::vector<TImportRule>> StoredRules(const TBatchOptions& options, const TImportWorkbook& workbook,
                                                    std::string& err) {
  const std::string storeFile = options.RulesFile.value_or(StoreFilePath(options.ArticlesFolder));
  if (options.RulesFile && !FileExistsSafe(storeFile)) {
    err += Line(Ansi("Die Regeldatei ") + storeFile + Ansi(" gibt es nicht."));
    return std::nullopt;
  }
  TRulesStore store(storeFile);
  const std::optional<std::string> rows = store.LoadRulesForLayout(workbook.LayoutKey());
  if (!rows) {
    err += Line(Ansi("Für das Layout dieser Arbeitsmappe (Tabellen: ") + JoinedCaptions(workbook.Texts()) +
                Ansi(") sind keine Regeln gespeichert."));
    return std::nullopt;
  }
  TDataGridData grid;
  DefineRuleGridColumns(grid);
  TMemoryStream stream(*rows);
  if (!grid.LoadFromStream(stream)) {
    err += Line(Ansi("Die für das Layout dieser Arbeitsmappe gespeicherten Regeln können nicht gelesen werden."));
    return std::nullopt;
  }
  workbook.AdoptStoredRules(grid);
  return RulesFromGrid(grid);
}

// The lines as the host would receive them: written into an order-lines
// grid as the import does, and read back from it.
std::vector<TOrderLine> OrderLinesOf(const TDXFDataStack& lines) {
  if (lines.Empty()) return {};
  TDataGridData grid;
  DefineOrderLineColumns(grid);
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
  const std::optional<std::vector<TImportRule>> rules = StoredRules(options, workbook, err);
  if (!rules) return kBatchNoRules;

  TBatchResult result;
  result.Workbook = options.Workbook;
  result.Layout = workbook.LayoutKey();
  for (int32_t sheet = 0; sheet < workbook.Texts().SheetCount(); ++sheet)
    result.SheetCaptions.push_back(workbook.Texts().Caption(sheet));
  try {
    result.Lines = OrderLinesOf(BuildOrderLines(*rules, workbook.Texts(), *articles, options.TaxRate, nullptr,
                                                &result.Report));
  } catch (const EImportError& error) {
    err += Line(error.Message());
    return kBatchNoLines;
  }
  switch (options.Format) {
    case TBatchFormat::Text: out += FormatBatchText(result); break;
    case TBatchFormat::Json: out += FormatBatchJson(result); break;
    case TBatchFormat::Csv:
      out += FormatBatchCsv(result);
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
