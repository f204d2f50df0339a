#include "import/transfer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "import/sourceitems.h"
#include "support/formatting.h"
#include "support/inifile.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {

namespace {

// The rule columns that fill a line, and where each value goes.
struct TLineSource {
  TRuleColumn Column;
  std::string TDataLineStack::*Field;
};

constexpr std::array<TLineSource, 9> kLineSources = {{
    {rcPos, &TDataLineStack::Pos},
    {rcUnit, &TDataLineStack::Einheit},
    {rcStock, &TDataLineStack::Stueck},
    {rcDescription1, &TDataLineStack::Bezeichnung1},
    {rcDescription2, &TDataLineStack::Bezeichnung2},
    {rcArticleNumber, &TDataLineStack::Artikelnummer},
    {rcLongText, &TDataLineStack::Langtext},
    {rcPrice, &TDataLineStack::Einzelbetrag},
    {rcDiscount, &TDataLineStack::Rabatt},
}};

int32_t RowNumber(const std::string& text) {
  int32_t value = 0;
  return IniTextToInteger(text, value) ? value : 0;
}

// The pieces of the "colcond" cell that are not blank, untrimmed.
std::vector<std::string> IgnoreWords(const std::string& cell) {
  std::vector<std::string> words = SplitText(",", cell);
  std::erase_if(words, [](const std::string& word) { return Trim(word).empty(); });
  return words;
}

bool HoldsIgnoreWord(const std::string& description, const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& word) { return FindText(description, word) != std::string_view::npos; });
}

void AddArticle(TDataLineStack& line, IArticleLookup& articles) {
  std::optional<TArticle> article;
  try {
    if (!line.Artikelnummer.empty()) article = articles.Find(TArticleField::ArticleNumber, line.Artikelnummer);
    if (!article) article = articles.Find(TArticleField::ShortText, line.Bezeichnung1);
  } catch (const std::exception&) {
    return;
  }
  if (!article) return;
  line.ID_Artikel = article->Id;
  line.Marker = "*";
  if (line.Einzelbetrag.empty()) line.Einzelbetrag = FloatToText(article->Price);
}

// One rule applied to one sheet.
class TRuleOnSheet {
 public:
  TRuleOnSheet(const TImportRule& rule, const TSheetTexts& texts, int32_t sheet, const TSheetHeader& header,
               IArticleLookup& articles, const std::string& tax)
      : texts_(texts), sheet_(sheet), articles_(articles), tax_(tax), ignoreWords_(IgnoreWords(rule[rcIgnoreWords])) {
    for (const TLineSource& source : kLineSources) sources_.emplace_back(rule[source.Column], header);
  }

  // The line of source row `row`, or nothing when it has no first description.
  std::optional<TDataLineStack> Line(int32_t row) const {
    TDataLineStack line;
    for (size_t i = 0; i < kLineSources.size(); ++i) line.*kLineSources[i].Field = Value(sources_[i], row);
    line.Steuer = tax_;
    if (HoldsIgnoreWord(line.Bezeichnung1, ignoreWords_)) line.Bezeichnung1.clear();
    if (line.Bezeichnung1.empty()) return std::nullopt;
    AddArticle(line, articles_);
    return line;
  }

 private:
  std::string Value(const TSourceExpression& source, int32_t row) const {
    try {
      return source.Evaluate(texts_, sheet_, row);
    } catch (const std::exception&) {
      return std::string(kEvaluationError);
    }
  }

  const TSheetTexts& texts_;
  int32_t sheet_;
  IArticleLookup& articles_;
  const std::string& tax_;
  std::vector<std::string> ignoreWords_;
  std::vector<TSourceExpression> sources_;
};

class TLineCollector {
 public:
  // Adds `count` copies of `line`.
  void Add(const TDataLineStack& line, int64_t count) {
    if (count > static_cast<int64_t>(kMaxTransferLines - lines_.Count())) {
      throw EImportError("Auftragsdaten sind zu umfangreich");
    }
    for (int64_t i = 0; i < count; ++i) lines_.Add(line);
  }
  TDXFDataStack Take() { return std::move(lines_); }

 private:
  TDXFDataStack lines_;
};

// One rule on one sheet over its rows first..last (1-based; rows beyond
// the sheet on either side allowed).
struct TRuleRun {
  const TImportRule* Rule;
  int32_t Sheet;
  int32_t First;
  int32_t Last;

  // The rows that lie in a sheet of `rowCount` rows: the work to be done.
  uint64_t RowsInSheet(int32_t rowCount) const {
    const int64_t rows = int64_t{std::min(Last, rowCount)} - std::max(First, 1) + 1;
    return rows > 0 ? static_cast<uint64_t>(rows) : 0;
  }
};

std::vector<TRuleRun> RuleRuns(const std::vector<TImportRule>& rules, const TSheetTexts& texts) {
  std::vector<TRuleRun> runs;
  for (const TImportRule& rule : rules) {
    for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet) {
      if (texts.Caption(sheet) != rule[rcSheet]) continue;
      int32_t first = RowNumber(rule[rcFromRow]);
      int32_t last = RowNumber(rule[rcToRow]);
      if (first == 0 && last == 0) continue;
      if (first == 0) first = last;
      if (last == 0) last = first;
      if (last < first) continue;
      runs.push_back({&rule, sheet, first, last});
    }
  }
  return runs;
}

// Rows outside the sheet have only empty cells, so they all give the same
// line (fixed texts alone); it is built once however many rows ask for it.
// `done` counts the rows in the sheet.
void AddRows(const TRuleOnSheet& rule, int64_t first, int64_t last, int32_t rowCount, TLineCollector& lines,
             uint64_t& done, TProgressReport& progress) {
  std::optional<std::optional<TDataLineStack>> outside;
  const auto addOutside = [&](int64_t count) {
    if (count <= 0) return;
    if (!outside) outside = rule.Line(0);
    if (*outside) lines.Add(**outside, count);
  };
  addOutside(std::min<int64_t>(last, 0) - first + 1);
  for (int64_t row = std::max<int64_t>(first, 1); row <= std::min<int64_t>(last, rowCount); ++row) {
    if (std::optional<TDataLineStack> line = rule.Line(static_cast<int32_t>(row))) lines.Add(*line, 1);
    progress.Advance(++done);
  }
  addOutside(last - std::max<int64_t>(first, int64_t{rowCount} + 1) + 1);
}

}  // namespace

TDXFDataStack BuildOrderLines(const std::vector<TImportRule>& rules, const TSheetTexts& texts,
                              IArticleLookup& articles, double taxRate, IProgress* progress) {
  const std::string tax = FormatFloat("00.00", taxRate);
  const std::vector<TRuleRun> runs = RuleRuns(rules, texts);
  uint64_t total = 0;
  for (const TRuleRun& run : runs) total += run.RowsInSheet(texts.RowCount(run.Sheet));
  TProgressReport report(progress, total);
  uint64_t done = 0;
  std::vector<std::unique_ptr<TSheetHeader>> headers(static_cast<size_t>(texts.SheetCount()));
  TLineCollector lines;
  try {
    for (const TRuleRun& run : runs) {
      std::unique_ptr<TSheetHeader>& header = headers[static_cast<size_t>(run.Sheet)];
      if (!header) header = std::make_unique<TSheetHeader>(texts, run.Sheet);
      const TRuleOnSheet ruleOnSheet(*run.Rule, texts, run.Sheet, *header, articles, tax);
      AddRows(ruleOnSheet, run.First, run.Last, texts.RowCount(run.Sheet), lines, done, report);
    }
  } catch (...) {
    articles.Close();
    throw;
  }
  articles.Close();
  report.Complete();
  return lines.Take();
}

size_t TransferRules(const std::vector<TImportRule>& rules, const TSheetTexts& texts, IArticleLookup& articles,
                     double taxRate, TDataGridData& orderLines, IProgress* progress) {
  const TDXFDataStack lines = BuildOrderLines(rules, texts, articles, taxRate, progress);
  lines.FillGrid(orderLines);
  return lines.Count();
}

}  // namespace sp
