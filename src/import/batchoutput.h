// What `sheetpull --apply` prints of one transfer: the order lines as the
// host would receive them and the transfer's report, as readable text, as
// one JSON object or as CSV. Every output is UTF-8; the inputs are
// Windows-1252. Pure; raises nothing but allocation failures.
#pragma once

#include <string>
#include <vector>

#include "frame/orderlines.h"
#include "import/importrules.h"
#include "import/transferreport.h"

namespace sp {

struct TBatchResult {
  std::string Workbook;                    // the file name as given
  std::string Layout;                      // the layout key
  std::vector<std::string> SheetCaptions;  // the report's sheet numbers index these
  std::string RulesSource;                 // "stored", "adapted", "proposed"
  std::vector<TImportRule> Rules;          // the rules applied
  std::vector<std::string> Changes;        // what was adapted of stored rules
  std::vector<TOrderLine> Lines;           // kOrderLineColumnCount cells each
  TTransferReport Report;
};

// "Workbook:", "Layout:", "Rules (SOURCE):" with the rules table
// (import/rulestable.h) and, when adapted, "Changes:" with one line each,
// "Order lines: N" with the lines' table (the columns that hold a text), a
// blank line, "Report:" with a table of Regel | Tabelle | Zeile | Ergebnis |
// Artikel, and the summary line.
std::string FormatBatchText(const TBatchResult& result);
// {"workbook", "layout", "rulesSource", "rules": [{field: text, ...}],
//  "changes": [text], "lines": [{field: text, ..., "SecondField": text}],
//  "report": [{"rule" (1-based; null for all), "sheet", "rows", "reason",
//  "article"; for a number value also "field", "value", "converted"}],
//  "summary": {"lines", "articlesFound", "articlesNotFound", "rowsIgnored",
//  "linesWithNonNumbers", "numbersConverted"}}
std::string FormatBatchJson(const TBatchResult& result);
// A header row of the order-line field names and "SecondField", then one
// row per line; every field quoted, fields divided by ",", rows ended by
// CR LF (RFC 4180: a line break inside a field stays in its quotes).
std::string FormatBatchCsv(const TBatchResult& result);
// The report table and the summary line of FormatBatchText alone.
std::string FormatBatchReport(const TBatchResult& result);

}  // namespace sp
