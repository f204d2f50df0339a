#include "import/ruleproposal.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>

#include "import/tabledetect.h"
#include "support/text1252.h"
#include "workbook/cellreference.h"

namespace sp {

namespace {

constexpr std::array<std::pair<THeaderMeaning, TRuleColumn>, 9> kRuleSources = {{
    {THeaderMeaning::Position, rcPos},
    {THeaderMeaning::Quantity, rcStock},
    {THeaderMeaning::Unit, rcUnit},
    {THeaderMeaning::Description1, rcDescription1},
    {THeaderMeaning::Description2, rcDescription2},
    {THeaderMeaning::ArticleNumber, rcArticleNumber},
    {THeaderMeaning::LongText, rcLongText},
    {THeaderMeaning::UnitPrice, rcPrice},
    {THeaderMeaning::Discount, rcDiscount},
}};

// A row inside a table's range that would give a line but holds no article.
struct TExtraRow {
  int32_t Row;
  std::string Word;  // the ignore word that leaves it out; "" when none can
};

// The description the transfer sees for `row` (Excel number) of a table.
std::string Description(const TSheetTexts& texts, const TDetectedTable& table, int32_t row) {
  return std::string(Trim(texts.CellText(table.Sheet, table.Columns[THeaderMeaning::Description1], row - 1)));
}

// The rows between the table's article rows that have a description, each
// with a sum word that no article's description holds, where there is one.
std::vector<TExtraRow> ExtraRows(const TSheetTexts& texts, const TDetectedTable& table) {
  std::vector<TExtraRow> extras;
  for (size_t i = 1; i < table.ArticleRows.size(); ++i) {
    for (int32_t row = table.ArticleRows[i - 1] + 1; row < table.ArticleRows[i]; ++row) {
      const std::string description = Description(texts, table, row);
      if (!description.empty()) extras.push_back({row, SummaryWordOf(description)});
    }
  }
  const bool anyWord = std::any_of(extras.begin(), extras.end(), [](const TExtraRow& e) { return !e.Word.empty(); });
  if (!anyWord) return extras;
  std::vector<std::string> articles;
  articles.reserve(table.ArticleRows.size());
  for (const int32_t row : table.ArticleRows) articles.push_back(Description(texts, table, row));
  for (TExtraRow& extra : extras) {
    const bool hitsArticle = std::any_of(articles.begin(), articles.end(), [&](const std::string& description) {
      return FindText(description, extra.Word) != std::string_view::npos;
    });
    if (hitsArticle) extra.Word.clear();
  }
  return extras;
}

TImportRule RuleFor(const TSheetTexts& texts, const TDetectedTable& table, int32_t first, int32_t last,
                    const std::vector<std::string>& ignoreWords) {
  TImportRule rule;
  rule[rcSheet] = texts.Caption(table.Sheet);
  rule[rcFromRow] = std::to_string(first);
  rule[rcToRow] = std::to_string(last);
  SetSourceColumns(table.Columns, rule);
  for (const std::string& word : ignoreWords) {
    if (!rule[rcIgnoreWords].empty()) rule[rcIgnoreWords] += ",";
    rule[rcIgnoreWords] += word;
  }
  return rule;
}

// One rule per run of article rows; a row without ignore word between two
// articles ends a run, and the rows between two runs are in no rule.
void AddRules(const TSheetTexts& texts, const TDetectedTable& table, std::vector<TImportRule>& rules) {
  const std::vector<TExtraRow> extras = ExtraRows(texts, table);
  const std::vector<int32_t>& articles = table.ArticleRows;
  auto extra = extras.begin();
  size_t runStart = 0;
  std::vector<std::string> words;
  for (size_t i = 0; i < articles.size(); ++i) {
    bool endsRun = i + 1 == articles.size();
    std::vector<std::string> gapWords;
    for (; !endsRun && extra != extras.end() && extra->Row < articles[i + 1]; ++extra) {
      if (extra->Word.empty()) endsRun = true;
      gapWords.push_back(extra->Word);
    }
    if (!endsRun) {
      for (std::string& word : gapWords) {
        if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
      }
      continue;
    }
    while (extra != extras.end() && i + 1 < articles.size() && extra->Row < articles[i + 1]) ++extra;
    rules.push_back(RuleFor(texts, table, articles[runStart], articles[i], words));
    words.clear();
    runStart = i + 1;
  }
}

}  // namespace

void SetSourceColumns(const TTableColumns& columns, TImportRule& rule) {
  for (const auto& [meaning, ruleColumn] : kRuleSources) {
    if (columns[meaning] >= 0) rule[ruleColumn] = ExcelColumnName(columns[meaning]);
  }
}

std::vector<TImportRule> ProposeRules(const TSheetTexts& texts) {
  // A rule names its sheet by caption; a caption two sheets share would
  // take both sheets' rows.
  std::multiset<std::string> captions;
  for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet) captions.insert(texts.Caption(sheet));
  std::vector<TImportRule> rules;
  for (const TDetectedTable& table : DetectTables(texts)) {
    if (captions.count(texts.Caption(table.Sheet)) != 1) continue;
    AddRules(texts, table, rules);
  }
  return rules;
}

}  // namespace sp
