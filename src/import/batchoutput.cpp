/*
 * Renders one TBatchResult as readable text, as one JSON object or as CSV. Windows-1252 texts pass
 * through AnsiToUtf8 on their way out in the text and CSV forms. Report entries are described the
 * same way in every form by shared helpers. The text form ends with FormatBatchReport, the part
 * the CSV form leaves for the caller to print separately. Order lines are written as their field
 * names plus "SecondField", with the values built in the same order.
 */
#include "import/batchoutput.h"

#include "datagrid/gridstream.h"
#include "frame/orderlinestable.h"
#include "import/rulestable.h"
#include "support/csvfield.h"
#include "support/jsontext.h"
#include "support/text1252.h"
#include "support/texttable.h"

namespace sp {

namespace {

// A sheet index outside the captions, negative ones included, gives an empty caption instead of an
// out-of-range read.
std::string SheetOf(const TBatchResult& result, const TReportEntry& entry) {
  if (entry.Sheet < 0 || static_cast<size_t>(entry.Sheet) >= result.SheetCaptions.size()) return {};
  return result.SheetCaptions[static_cast<size_t>(entry.Sheet)];
}

// 1-based; empty for an entry about all rules.
std::string RuleNumber(const TReportEntry& entry) { return entry.Rule < 0 ? std::string() : std::to_string(entry.Rule + 1); }

// This function and LineValues must keep the same order and length. The JSON writer indexes values
// by each field name's position, so a line needs one cell per order-line field.
std::vector<std::string> LineFieldNames() {
  std::vector<std::string> fields = OrderLineFieldNames();
  fields.emplace_back(kSecondField);
  return fields;
}

std::vector<std::string> LineValues(const TOrderLine& line) {
  std::vector<std::string> values = line.Cells;
  values.push_back(line.SecondLine);
  return values;
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& fields) {
  // QuotedRecord builds the record in Windows-1252; it is converted afterwards, and each row ends
  // with CR LF.
  out += AnsiToUtf8(QuotedRecord(fields, ',')) + "\r\n";
}

// `"name": [...],` on its own lines, one item a line, as `item` writes it.
template <typename T, typename ItemWriter>
void AppendJsonArray(std::string& out, std::string_view name, const std::vector<T>& items, ItemWriter item) {
  // An empty vector gives `"name": [],`. Otherwise each item stands on its own line indented by
  // four blanks, and the closing bracket is indented by two. The trailing comma always stands
  // because the summary comes last.
  out += "  " + JsonString(name) + ": [";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ",\n    " : "\n    ") + item(items[i]);
  out += items.empty() ? "],\n" : "\n  ],\n";
}

}  // namespace

std::string FormatBatchReport(const TBatchResult& result) {
  std::vector<std::vector<std::string>> rows;
  for (const TReportEntry& entry : result.Report.Entries)
    rows.push_back({RuleNumber(entry), SheetOf(result, entry), RowsText(entry), ReasonText(entry),
                    ArticleText(entry.Article)});
  return "Report:\n" + FormatTextTable({"Regel", "Tabelle", "Zeile", "Ergebnis", "Artikel"}, rows) +
         AnsiToUtf8(result.Report.Summary()) + "\n";
}

std::string FormatBatchText(const TBatchResult& result) {
  std::string rules = "Rules (" + result.RulesSource + "):\n" + AnsiToUtf8(FormatRulesTable(result.Rules));
  // The Changes block appears only when the list is not empty.
  if (!result.Changes.empty()) {
    rules += "Changes:\n";
    for (const std::string& change : result.Changes) rules += "  " + AnsiToUtf8(change) + "\n";
  }
  return "Workbook: " + AnsiToUtf8(result.Workbook) + "\nLayout: " + AnsiToUtf8(result.Layout) + "\n" + rules +
         "Order lines: " + std::to_string(result.Lines.size()) + "\n" + FormatOrderLinesTable(result.Lines) + "\n" +
         FormatBatchReport(result);
}

std::string FormatBatchJson(const TBatchResult& result) {
  std::string out = "{\n  \"workbook\": " + JsonString(result.Workbook) + ",\n  \"layout\": " +
                    JsonString(result.Layout) + ",\n  \"rulesSource\": " + JsonString(result.RulesSource) + ",\n";
  AppendJsonArray(out, "rules", result.Rules, [](const TImportRule& rule) {
    std::string object;
    // Each rule becomes one object with a key for every rule column from rcSheet up to
    // kRuleColumnCount, in column order.
    for (int c = rcSheet; c < kRuleColumnCount; ++c) {
      const auto column = static_cast<TRuleColumn>(c);
      object += (c > rcSheet ? ", " : "") + JsonString(RuleFieldName(column)) + ": " + JsonString(rule[column]);
    }
    return "{" + object + "}";
  });
  AppendJsonArray(out, "changes", result.Changes, [](const std::string& change) { return JsonString(change); });
  const std::vector<std::string> fields = LineFieldNames();
  AppendJsonArray(out, "lines", result.Lines, [&fields](const TOrderLine& line) {
    const std::vector<std::string> values = LineValues(line);
    std::string object;
    for (size_t col = 0; col < fields.size(); ++col)
      object += (col ? ", " : "") + JsonString(fields[col]) + ": " + JsonString(values[col]);
    return "{" + object + "}";
  });
  AppendJsonArray(out, "report", result.Report.Entries, [&result](const TReportEntry& entry) {
    // Rule numbers are 1-based; an entry about all rules has a negative Rule and gets null.
    std::string object = "{\"rule\": " + (entry.Rule < 0 ? std::string("null") : std::to_string(entry.Rule + 1)) +
                         ", \"sheet\": " + JsonString(SheetOf(result, entry)) + ", \"rows\": " +
                         JsonString(RowsText(entry)) + ", \"reason\": " + JsonString(ReasonText(entry)) +
                         ", \"article\": " + JsonString(ArticleText(entry.Article));
    // Only number-value entries carry the field, the value as read and its converted form.
    if (entry.Reason == TReportReason::NumberValue) {
      object += ", \"field\": " + JsonString(entry.Field) + ", \"value\": " + JsonString(entry.Detail) +
                ", \"converted\": " + JsonString(entry.Converted);
    }
    return object + "}";
  });
  const TTransferReport& report = result.Report;
  // The summary closes the object, so it alone has no trailing comma.
  out += "  \"summary\": {\"lines\": " + std::to_string(report.Lines) +
         ", \"articlesFound\": " + std::to_string(report.ArticlesFound) +
         ", \"articlesNotFound\": " + std::to_string(report.ArticlesNotFound) +
         ", \"rowsIgnored\": " + std::to_string(report.RowsIgnored) +
         ", \"linesWithNonNumbers\": " + std::to_string(report.LinesWithNonNumbers) +
         ", \"numbersConverted\": " + std::to_string(report.NumbersConverted) + "}\n}\n";
  return out;
}

std::string FormatBatchCsv(const TBatchResult& result) {
  std::string out;
  // The header row is written even when there is no line.
  AppendCsvRow(out, LineFieldNames());
  for (const TOrderLine& line : result.Lines) AppendCsvRow(out, LineValues(line));
  return out;
}

}  // namespace sp
