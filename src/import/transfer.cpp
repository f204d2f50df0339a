/*
 * Turns import rules into order lines, one per sheet row that has a description. RuleRuns pairs
 * each rule with every sheet of its caption and reports why a rule cannot run. For each run,
 * BuildOrderLines builds a TRuleOnSheet, which must first scan the run's number columns so that
 * Row can judge each number against its column. AddRows then takes one TRowResult per row, and
 * TLineCollector gathers the lines while TReportWriter records what each row gave. The article
 * lookup is closed whether the transfer ends normally or by an exception.
 */
#include "import/transfer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "datamap/ordermap.h"
#include "import/numbertext.h"
#include "import/rulegrid.h"
#include "import/rulemarks.h"
#include "import/sourceitems.h"
#include "support/formatting.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {

namespace {

// The rule columns that fill a line, and where each value goes.
struct TLineSource {
  // Which rule column supplies the value.
  TRuleColumn Column;
  // Pointer to the TDataLineStack member the value is written to.
  std::string TDataLineStack::*Field;
};

// The position of an entry here is its index everywhere else: in sources_, FailedSources and
// TNumberFinding::Source.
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

// Linear search, evaluated at compile time for the columns named below; for example,
// rcDescription1 yields 3.
constexpr size_t SourceIndex(TRuleColumn column) {
  size_t i = 0;
  while (kLineSources[i].Column != column) ++i;
  return i;
}

constexpr size_t kDescriptionSource = SourceIndex(rcDescription1);
// The sources the host reads as numbers.
constexpr std::array<size_t, 3> kNumberSources = {SourceIndex(rcStock), SourceIndex(rcPrice),
                                                  SourceIndex(rcDiscount)};

// The pieces of the "colcond" cell that are not blank, untrimmed.
std::vector<std::string> IgnoreWords(const std::string& cell) {
  // For example, "Summe, ,MwSt" splits into "Summe", " " and "MwSt", and the blank " " is dropped.
  std::vector<std::string> words = SplitText(",", cell);
  std::erase_if(words, [](const std::string& word) { return Trim(word).empty(); });
  return words;
}

// The first ignore word the description holds, or nullptr.
const std::string* FoundIgnoreWord(const std::string& description, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    // Words are tried in the order of the cell, and the pointer returned points into `words`. It
    // stays valid only while that vector lives, which is TRuleOnSheet::ignoreWords_ for every
    // caller.
    if (FindText(description, word) != std::string_view::npos) return &word;
  }
  return nullptr;
}

// Tries the pairing table first, then the article number, then the short text; `match` names the
// last lookup tried, so it tells which one found the article.
TArticleMatch AddArticle(TDataLineStack& line, IArticleLookup& articles, const TTransferOptions& options) {
  std::optional<TArticle> article;
  // Kept only when the pairing lookup finds the article; each later attempt overwrites it.
  TArticleMatch match = TArticleMatch::ByPairing;
  try {
    if (options.Pairings) {
      // The key is the article number, or the first description when there is no article number.
      const auto paired = options.Pairings->find(PairingText(line));
      if (paired != options.Pairings->end()) article = articles.Find(TArticleField::Id, paired->second);
    }
    if (!article && !line.Artikelnummer.empty()) {
      match = TArticleMatch::ByArticleNumber;
      article = articles.Find(TArticleField::ArticleNumber, line.Artikelnummer);
    }
    if (!article) {
      match = TArticleMatch::ByDescription;
      article = articles.Find(TArticleField::ShortText, line.Bezeichnung1);
    }
  } catch (const EArticlesUnavailable&) {
    // An unavailable article source stops the whole transfer; any other lookup error only leaves
    // this line unlinked.
    throw;
  } catch (const std::exception&) {
    return TArticleMatch::LookupFailed;
  }
  if (!article) return TArticleMatch::NotFound;
  line.ID_Artikel = article->Id;
  line.Marker = "*";
  // The article's price is used only when the sheet gave none, so a price from the sheet always
  // wins.
  if (line.Einzelbetrag.empty()) line.Einzelbetrag = FloatToText(article->Price);
  return match;
}

// A number value of a line the host cannot read as it stood.
struct TNumberFinding {
  // Index of the number source in kLineSources.
  size_t Source;      // index into kLineSources
  std::string Value;  // as it stood
  // The check result, including any converted text.
  TNumberCheck Check;
};

// What one source row gave.
struct TRowResult {
  // Empty when the row gives no line; Reason then tells why.
  std::optional<TDataLineStack> Line;
  TReportReason Reason = TReportReason::Transferred;
  // Points into the owning TRuleOnSheet's ignoreWords_.
  const std::string* IgnoreWord = nullptr;
  TArticleMatch Article = TArticleMatch::None;
  // Sources whose expression failed; their field holds kEvaluationError.
  std::vector<size_t> FailedSources;  // indexes into kLineSources
  std::vector<TNumberFinding> Numbers;
};

// One rule applied to one sheet.
class TRuleOnSheet {
 public:
  // sources_ is filled in kLineSources order, so source index i in Value and Source means
  // kLineSources[i]. readsNumbers_ becomes true when any quantity, price or discount column of the
  // rule is not blank.
  TRuleOnSheet(const TImportRule& rule, const TSheetTexts& texts, int32_t sheet, const TSheetHeader& header,
               IArticleLookup& articles, const std::string& tax, const TTransferOptions& options)
      : texts_(texts), sheet_(sheet), articles_(articles), tax_(tax), options_(options),
        ignoreWords_(IgnoreWords(rule[rcIgnoreWords])) {
    for (const TLineSource& source : kLineSources) sources_.emplace_back(rule[source.Column], header);
    for (const size_t source : kNumberSources) readsNumbers_ = readsNumbers_ || !Trim(rule[kLineSources[source].Column]).empty();
  }

  // Reads the number values of the rows `first`..`last` of a sheet of
  // `rowCount` rows that give a line, so that each value is judged within
  // its column. Call before Row.
  void ScanNumberColumns(int64_t first, int64_t last, int32_t rowCount) {
    // A rule that reads no number column has nothing to judge, so columns_ stays empty.
    if (!readsNumbers_) return;
    const auto scan = [this](int32_t row) {
      if (!GivesLine(row)) return;
      for (size_t k = 0; k < kNumberSources.size(); ++k) {
        // Values taken from numeric cells are already numbers and stay out of the column
        // statistics.
        if (NumberCellText(kNumberSources[k], row)) continue;
        if (const std::optional<std::string> value = Value(kNumberSources[k], row)) columns_[k].Add(*value);
      }
    };
    // All rows outside the sheet read as row 0, so they add one sample however many of them the
    // run covers.
    if (first < 1 || last > rowCount) scan(0);
    // Clamped to the sheet. For example, first=-5, last=3 and rowCount=10 scan row 0 once and then
    // rows 1 to 3.
    for (int64_t row = std::max<int64_t>(first, 1); row <= std::min<int64_t>(last, rowCount); ++row)
      scan(static_cast<int32_t>(row));
  }

  // The line of source row `row`; none when it has no first description.
  TRowResult Row(int32_t row) const {
    // Steps in order: read every source, check ignore words, check for a missing description,
    // check the numbers, then look up the article. An ignored or undescribed row returns before
    // any article lookup.
    TRowResult result;
    TDataLineStack line;
    std::array<bool, kLineSources.size()> fromNumberCell{};
    for (size_t i = 0; i < kLineSources.size(); ++i) {
      // A numeric cell takes precedence over evaluating the expression; a failed evaluation is
      // recorded and written as kEvaluationError, so the line still gets a value.
      std::optional<std::string> value = NumberCellText(i, row);
      fromNumberCell[i] = value.has_value();
      if (!value) value = Value(i, row);
      if (!value) result.FailedSources.push_back(i);
      line.*kLineSources[i].Field = value ? std::move(*value) : std::string(kEvaluationError);
    }
    line.Steuer = tax_;
    result.IgnoreWord = FoundIgnoreWord(line.Bezeichnung1, ignoreWords_);
    if (result.IgnoreWord) {
      result.Reason = TReportReason::IgnoreWord;
      return result;
    }
    if (line.Bezeichnung1.empty()) {
      result.Reason = TReportReason::NoDescription;
      return result;
    }
    // k indexes columns_, which runs parallel to kNumberSources, while `source` indexes
    // kLineSources; the two differ.
    for (size_t k = 0; k < kNumberSources.size(); ++k) {
      const size_t source = kNumberSources[k];
      // Values from numeric cells need no check, and failed values hold the error text, not a
      // number.
      if (fromNumberCell[source] || std::find(result.FailedSources.begin(), result.FailedSources.end(), source) !=
                                        result.FailedSources.end())
        continue;
      std::string& value = line.*kLineSources[source].Field;
      TNumberCheck check = CheckNumber(value, columns_[k], options_.ReadableNumbers);
      if (check.Issues == 0) continue;
      result.Numbers.push_back({source, value, check});
      // The finding keeps the text as it stood, and the line gets the converted text only when the
      // check produced one.
      if (!check.Converted.empty()) value = std::move(check.Converted);
    }
    // Runs after the numbers are converted, so the empty-price test in AddArticle sees the final
    // price text.
    result.Article = AddArticle(line, articles_, options_);
    result.Line = std::move(line);
    return result;
  }

  // The source column the rule reads from the sheet.
  const TSourceExpression& Source(size_t index) const { return sources_[index]; }

 private:
  std::optional<std::string> Value(size_t source, int32_t row) const {
    try {
      // Any evaluation error becomes nullopt, which Row records as a failed source.
      return sources_[source].Evaluate(texts_, sheet_, row);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // With readable numbers, a number source that is one cell holding a
  // number is written from its value.
  std::optional<std::string> NumberCellText(size_t source, int32_t row) const {
    if (!options_.ReadableNumbers ||
        std::find(kNumberSources.begin(), kNumberSources.end(), source) == kNumberSources.end())
      return std::nullopt;
    // Negative when the source is not a single plain column; the sheet's cells are indexed from
    // row 0, hence row - 1.
    const int32_t column = sources_[source].PlainColumn();
    double number = 0;
    if (column < 0 || !texts_.CellNumber(sheet_, column, row - 1, number)) return std::nullopt;
    return FloatToText(number);
  }

  // Mirrors Row's tests without reading the other sources, so the scan samples exactly the rows
  // that will give a line.
  bool GivesLine(int32_t row) const {
    const std::optional<std::string> description = Value(kDescriptionSource, row);
    if (!description) return true;  // "FEHLER" is a description
    return !description->empty() && !FoundIgnoreWord(*description, ignoreWords_);
  }

  const TSheetTexts& texts_;
  int32_t sheet_;
  IArticleLookup& articles_;
  const std::string& tax_;
  const TTransferOptions& options_;
  std::vector<std::string> ignoreWords_;
  std::vector<TSourceExpression> sources_;
  bool readsNumbers_ = false;
  // One statistics column per entry of kNumberSources, filled by ScanNumberColumns and read by
  // CheckNumber in Row.
  std::array<TNumberColumn, kNumberSources.size()> columns_;
};

class TLineCollector {
 public:
  // Adds `count` copies of `line`.
  void Add(const TDataLineStack& line, int64_t count) {
    // Checked before any copy is added, so a batch is added either completely or not at all.
    // Because this is the only way lines are added, Count never exceeds kMaxTransferLines and the
    // subtraction cannot wrap around.
    if (count > static_cast<int64_t>(kMaxTransferLines - lines_.Count())) {
      throw EImportError(kOrderMapTooLarge);
    }
    for (int64_t i = 0; i < count; ++i) lines_.Add(line);
  }
  size_t Count() const { return lines_.Count(); }
  TDXFDataStack Take() { return std::move(lines_); }

 private:
  TDXFDataStack lines_;
};

// One rule on one sheet over its rows first..last (1-based; rows beyond
// the sheet on either side allowed).
struct TRuleRun {
  int32_t Rule;
  int32_t Sheet;
  int32_t First;
  int32_t Last;

  // The rows that lie in a sheet of `rowCount` rows: the work to be done.
  uint64_t RowsInSheet(int32_t rowCount) const {
    // Computed in 64 bits. For example, First=-2, Last=8 and rowCount=5 give 5-1+1 = 5 rows;
    // First=7, Last=9 and rowCount=5 give -1, which clamps to 0.
    const int64_t rows = int64_t{std::min(Last, rowCount)} - std::max(First, 1) + 1;
    return rows > 0 ? static_cast<uint64_t>(rows) : 0;
  }
};

// Writes the report when there is one; every call is a no-op without.
class TReportWriter {
 public:
  explicit TReportWriter(TTransferReport* report) : report_(report) {}
  bool Active() const { return report_ != nullptr; }

  void RuleFinding(TReportReason reason, int32_t rule, int32_t sheet = -1, std::string detail = {},
                   std::string field = {}) {
    if (!report_) return;
    TReportEntry entry;
    entry.Reason = reason;
    entry.Rule = rule;
    entry.Sheet = sheet;
    entry.Detail = std::move(detail);
    entry.Field = std::move(field);
    report_->Entries.push_back(std::move(entry));
  }

  // What rows first..last (one row, or a run outside the sheet) gave; the
  // first of their lines, if any, is line number `line`.
  void Rows(const TRuleRun& run, const TRuleOnSheet& rule, const TRowResult& result, int64_t first, int64_t last,
            bool outsideSheet, size_t line) {
    if (!report_) return;
    TReportEntry entry;
    entry.Rule = run.Rule;
    entry.Sheet = run.Sheet;
    entry.FirstRow = static_cast<int32_t>(first);
    entry.LastRow = static_cast<int32_t>(last);
    entry.OutsideSheet = outsideSheet;
    entry.Column = FirstColumn(rule.Source(kDescriptionSource));
    entry.Reason = result.Reason;
    // A merged run of outside rows counts once for every row it covers.
    const uint64_t rows = static_cast<uint64_t>(last - first + 1);
    if (result.Line) {
      entry.Line = line;
      entry.Article = result.Article;
      // LookupFailed and NotFound both count as not found.
      const bool found = result.Article == TArticleMatch::ByArticleNumber ||
                         result.Article == TArticleMatch::ByDescription ||
                         result.Article == TArticleMatch::ByPairing;
      (found ? report_->ArticlesFound : report_->ArticlesNotFound) += rows;
    } else if (!entry.OutsideSheet) {
      report_->RowsIgnored += rows;
    }
    if (result.IgnoreWord) entry.Detail = *result.IgnoreWord;
    bool unreadable = false;
    for (const TNumberFinding& finding : result.Numbers) {
      unreadable = unreadable || !finding.Check.Readable();
      if (!finding.Check.Converted.empty()) report_->NumbersConverted += rows;
    }
    if (unreadable) report_->LinesWithNonNumbers += rows;
    // Each failed source gets its own ValueError entry ahead of the row's entry, and the
    // NumberValue entries follow it.
    for (const size_t source : result.FailedSources) {
      TReportEntry failed = entry;
      failed.Reason = TReportReason::ValueError;
      failed.Line = 0;
      failed.Article = TArticleMatch::None;
      failed.Detail.clear();
      failed.Field = RuleColumnTitle(kLineSources[source].Column);
      failed.Column = FirstColumn(rule.Source(source));
      report_->Entries.push_back(std::move(failed));
    }
    report_->Entries.push_back(entry);
    for (const TNumberFinding& finding : result.Numbers) {
      TReportEntry number = entry;
      number.Reason = TReportReason::NumberValue;
      number.Article = TArticleMatch::None;
      number.Detail = finding.Value;
      number.Field = RuleColumnTitle(kLineSources[finding.Source].Column);
      number.Column = FirstColumn(rule.Source(finding.Source));
      number.NumberIssues = finding.Check.Issues;
      number.Converted = finding.Check.Converted;
      report_->Entries.push_back(std::move(number));
    }
  }

  // Findings about a rule were made before any row was read; they go before
  // the rule's rows.
  void Finish(size_t lines) {
    if (!report_) return;
    report_->Lines = lines;
    // Sorting by rule alone keeps the insertion order within a rule. RuleRuns adds its findings
    // for every rule before any rows are read, so each rule's findings end up ahead of that rule's
    // rows.
    std::stable_sort(report_->Entries.begin(), report_->Entries.end(),
                     [](const TReportEntry& a, const TReportEntry& b) { return a.Rule < b.Rule; });
  }

 private:
  static int32_t FirstColumn(const TSourceExpression& source) {
    const std::vector<int32_t> columns = source.SheetColumns();
    return columns.empty() ? -1 : columns.front();
  }

  TTransferReport* report_;
};

bool IsEmptyRule(const TImportRule& rule) {
  // Looks at every rule column from rcSheet through rcIgnoreWords.
  for (int column = rcSheet; column <= rcIgnoreWords; ++column) {
    if (!Trim(rule[static_cast<TRuleColumn>(column)]).empty()) return false;
  }
  return true;
}

// The rules' runs over the sheets they name; what keeps a rule from running
// goes to the report.
std::vector<TRuleRun> RuleRuns(const std::vector<TImportRule>& rules, const TSheetTexts& texts,
                               TReportWriter& report) {
  std::vector<TRuleRun> runs;
  for (int32_t index = 0; index < static_cast<int32_t>(rules.size()); ++index) {
    const TImportRule& rule = rules[static_cast<size_t>(index)];
    const TRuleRowRange rows = RuleRowRange(rule);
    bool sheetFound = false;
    for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet) {
      // Matches captions exactly; when several sheets share a caption, each one gets its own run.
      if (texts.Caption(sheet) != rule[rcSheet]) continue;
      sheetFound = true;
      if (rows.HasRows()) runs.push_back({index, sheet, rows.First, rows.Last});
    }
    // Rules that are blank in every column give no findings.
    if (!report.Active() || IsEmptyRule(rule)) continue;
    if (rule[rcSheet].empty()) {
      report.RuleFinding(TReportReason::NoSheet, index);
    } else if (!sheetFound) {
      report.RuleFinding(TReportReason::NoSuchSheet, index, -1, rule[rcSheet]);
    }
    if (!rows.Named) {
      report.RuleFinding(TReportReason::NoRows, index);
    } else if (!rows.HasRows()) {
      report.RuleFinding(TReportReason::ToBeforeFrom, index);
    }
  }
  return runs;
}

// The rule's source items that name no column of the sheet.
void ReportMissingColumns(const TRuleRun& run, const TRuleOnSheet& rule, TReportWriter& report) {
  if (!report.Active()) return;
  for (size_t i = 0; i < kLineSources.size(); ++i) {
    for (std::string& name : rule.Source(i).MissingColumns()) {
      report.RuleFinding(TReportReason::NoSuchColumn, run.Rule, run.Sheet, std::move(name),
                         std::string(RuleColumnTitle(kLineSources[i].Column)));
    }
  }
}

// Rows outside the sheet have only empty cells, so they all give the same
// line (fixed texts alone); it is built once however many rows ask for it.
// `done` counts the rows in the sheet.
void AddRows(const TRuleRun& run, const TRuleOnSheet& rule, int32_t rowCount, TLineCollector& lines,
             TReportWriter& report, uint64_t& done, TProgressReport& progress) {
  const int64_t first = run.First;
  const int64_t last = run.Last;
  std::optional<TRowResult> outside;
  // The line for outside rows is built on the first call and reused by the second, so one Row(0)
  // serves rows both before and after the sheet.
  const auto addOutside = [&](int64_t from, int64_t to) {
    if (to < from) return;
    if (!outside) outside = rule.Row(0);
    const size_t line = lines.Count() + 1;
    if (outside->Line) lines.Add(*outside->Line, to - from + 1);
    report.Rows(run, rule, *outside, from, to, true, line);
  };
  // Rows before the sheet. For example, first=-2 and last=5 give rows -2 to 0, which add three
  // copies of one line.
  addOutside(first, std::min<int64_t>(last, 0));
  for (int64_t row = std::max<int64_t>(first, 1); row <= std::min<int64_t>(last, rowCount); ++row) {
    const TRowResult result = rule.Row(static_cast<int32_t>(row));
    const size_t line = lines.Count() + 1;
    if (result.Line) lines.Add(*result.Line, 1);
    report.Rows(run, rule, result, row, row, false, line);
    // Progress advances only for rows inside the sheet, which matches the total summed from
    // RowsInSheet.
    progress.Advance(++done);
  }
  // Rows after the sheet; this range is empty when last is within the sheet.
  addOutside(std::max<int64_t>(first, int64_t{rowCount} + 1), last);
}

}  // namespace

// Returns a reference into `line`, valid only as long as `line` lives.
const std::string& PairingText(const TDataLineStack& line) {
  return line.Artikelnummer.empty() ? line.Bezeichnung1 : line.Artikelnummer;
}

TDXFDataStack BuildOrderLines(const std::vector<TImportRule>& rules, const TSheetTexts& texts,
                              IArticleLookup& articles, double taxRate, IProgress* progress,
                              TTransferReport* report, const TTransferOptions& options) {
  // Clears the report, so results never mix with those of an earlier call.
  if (report) *report = {};
  TReportWriter reportWriter(report);
  // One tax text, formatted once with the "00.00" pattern, is shared by every line.
  const std::string tax = FormatFloat("00.00", taxRate);
  const std::vector<TRuleRun> runs = RuleRuns(rules, texts, reportWriter);
  uint64_t total = 0;
  for (const TRuleRun& run : runs) total += run.RowsInSheet(texts.RowCount(run.Sheet));
  TProgressReport progressReport(progress, total);
  uint64_t done = 0;
  // Each sheet's header is built the first time a run needs it and is shared by later runs on the
  // same sheet.
  std::vector<std::unique_ptr<TSheetHeader>> headers(static_cast<size_t>(texts.SheetCount()));
  TLineCollector lines;
  try {
    for (const TRuleRun& run : runs) {
      std::unique_ptr<TSheetHeader>& header = headers[static_cast<size_t>(run.Sheet)];
      if (!header) header = std::make_unique<TSheetHeader>(texts, run.Sheet);
      TRuleOnSheet ruleOnSheet(rules[static_cast<size_t>(run.Rule)], texts, run.Sheet, *header, articles, tax, options);
      // Must precede AddRows, because Row reads the column statistics filled here.
      ruleOnSheet.ScanNumberColumns(run.First, run.Last, texts.RowCount(run.Sheet));
      ReportMissingColumns(run, ruleOnSheet, reportWriter);
      AddRows(run, ruleOnSheet, texts.RowCount(run.Sheet), lines, reportWriter, done, progressReport);
    }
  } catch (...) {
    // Closes the article lookup before the exception propagates, mirroring the normal path below.
    articles.Close();
    throw;
  }
  articles.Close();
  progressReport.Complete();
  // Sorted and totalled only after every run, so the line count covers all rules.
  reportWriter.Finish(lines.Count());
  return lines.Take();
}

size_t TransferRules(const std::vector<TImportRule>& rules, const TSheetTexts& texts, IArticleLookup& articles,
                     double taxRate, TDataGridData& orderLines, IProgress* progress) {
  // Runs without a report and with default options, then returns the number of lines written to
  // the grid.
  const TDXFDataStack lines = BuildOrderLines(rules, texts, articles, taxRate, progress);
  lines.FillGrid(orderLines);
  return lines.Count();
}

}  // namespace sp
