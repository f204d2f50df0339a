// The rule proposal on supplier workbooks written by independent programs
// (fixtures/proposal/NOTES.md): the rules proposed from each workbook's own
// headers, applied by the transfer without an article table, give exactly the
// order lines of the workbook's .expected file. A folder of other such pairs
// (an evaluation set) can be named in SHEETPULL_PROPOSAL_FIXTURES instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "import/articlelookup.h"
#include "import/importworkbook.h"
#include "import/ruleproposal.h"
#include "import/transfer.h"
#include "support/formatting.h"
#include "support/text1252.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

struct TFixture {
  std::string Name;
  fs::path Workbook;  // empty when no workbook stands beside the .expected
  fs::path Expected;
};

void PrintTo(const TFixture& fixture, std::ostream* out) { *out << fixture.Name; }

fs::path FixtureFolder() {
  const char* other = std::getenv("SHEETPULL_PROPOSAL_FIXTURES");
  return other && *other ? fs::path(other) : fs::path(PROPOSAL_FIXTURES);
}

// Every <name>.expected of the folder with the workbook <name>.<xls|xlsx|ods|csv> beside it.
std::vector<TFixture> Fixtures() {
  std::vector<TFixture> fixtures;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(FixtureFolder(), error)) {
    const fs::path& expected = entry.path();
    if (expected.extension() != ".expected") continue;
    TFixture fixture{expected.stem().string(), {}, expected};
    for (const char* extension : {".xls", ".xlsx", ".ods", ".csv"}) {
      fs::path workbook = fs::path(expected).replace_extension(extension);
      if (fs::exists(workbook)) fixture.Workbook = workbook;
    }
    fixtures.push_back(fixture);
  }
  std::sort(fixtures.begin(), fixtures.end(),
            [](const TFixture& a, const TFixture& b) { return a.Name < b.Name; });
  return fixtures;
}

class TNoArticles : public IArticleLookup {
 public:
  std::optional<TArticle> Find(TArticleField, std::string_view) override { return std::nullopt; }
};

// A line as the .expected files write it, in UTF-8.
std::string LineText(const TDataLineStack& line) {
  std::string text;
  for (const std::string* field : {&line.Pos, &line.Stueck, &line.Einheit, &line.Bezeichnung1, &line.Bezeichnung2,
                                   &line.Artikelnummer, &line.Langtext, &line.Einzelbetrag, &line.Rabatt}) {
    if (field != &line.Pos) text += " | ";
    text += AnsiToUtf8(*field);
  }
  return text;
}

// The file's lines with every field trimmed, so blanks an editor strips at a
// line's end change nothing.
std::vector<std::string> ExpectedLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    std::string normal;
    size_t start = 0;
    for (size_t bar = line.find('|'); ; bar = line.find('|', start)) {
      if (start > 0) normal += " | ";
      normal += Trim(std::string_view(line).substr(start, bar == std::string::npos ? bar : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    lines.push_back(normal);
  }
  return lines;
}

std::string RulesText(const std::vector<TImportRule>& rules) {
  std::string text = std::to_string(rules.size()) + " rules proposed\n";
  for (const TImportRule& rule : rules) {
    for (int column = rcSheet; column < kRuleColumnCount; ++column) {
      const std::string& cell = rule[static_cast<TRuleColumn>(column)];
      if (!cell.empty()) text += "  " + std::string(RuleFieldName(static_cast<TRuleColumn>(column))) + "=" + AnsiToUtf8(cell);
    }
    text += "\n";
  }
  return text;
}

class ProposalFixture : public ::testing::TestWithParam<TFixture> {};

TEST_P(ProposalFixture, ProposedRulesGiveTheExpectedLines) {
  const TFixture& fixture = GetParam();
  ASSERT_FALSE(fixture.Workbook.empty()) << "no workbook beside " << fixture.Expected;
  FormatSettings() = TFormatSettings();
  TImportWorkbook workbook;
  workbook.Open(fixture.Workbook.string());
  const std::vector<TImportRule> rules = ProposeRules(workbook.Texts());
  TNoArticles articles;
  const TDXFDataStack lines = BuildOrderLines(rules, workbook.Texts(), articles, 19);

  std::vector<std::string> got;
  for (size_t i = 0; i < lines.Count(); ++i) got.push_back(LineText(lines[i]));
  const std::vector<std::string> want = ExpectedLines(fixture.Expected);
  std::string differences;
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    const std::string* g = i < got.size() ? &got[i] : nullptr;
    const std::string* w = i < want.size() ? &want[i] : nullptr;
    if (g && w && *g == *w) continue;
    differences += "line " + std::to_string(i + 1) + "\n  got:  " + (g ? *g : "(none)") +
                   "\n  want: " + (w ? *w : "(none)") + "\n";
  }
  EXPECT_TRUE(differences.empty()) << fixture.Workbook.filename() << ": " << got.size() << " lines, "
                                   << want.size() << " expected\n"
                                   << differences << RulesText(rules);
}

std::string TestName(const ::testing::TestParamInfo<TFixture>& info) {
  std::string name = info.param.Name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Workbooks, ProposalFixture, ::testing::ValuesIn(Fixtures()), TestName);

}  // namespace
}  // namespace sp
