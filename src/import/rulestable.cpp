/*
 * Converts import rules to and from a text table separated by pipes. FormatRulesTable writes a
 * header of the rule columns that at least one rule fills, then one line per rule. ParseRulesTable
 * maps the first line it keeps to rule columns. It then fills one rule per later line, matching
 * cells to columns by position.
 */
#include "import/rulestable.h"

#include "platform/errors.h"
#include "support/texttools.h"

namespace sp {

namespace {

// Strips only blanks and tabs from both ends. A text of blanks alone gives "".
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace

std::string FormatRulesTable(const std::vector<TImportRule>& rules) {
  std::vector<TRuleColumn> used;
  // A column joins the header at the first rule that fills it. Columns empty in every rule are
  // left out, so an empty rule list yields a lone "\n" header line.
  for (int c = rcSheet; c < kRuleColumnCount; ++c) {
    const auto column = static_cast<TRuleColumn>(c);
    for (const TImportRule& rule : rules) {
      if (rule[column].empty()) continue;
      used.push_back(column);
      break;
    }
  }
  std::string text;
  for (size_t i = 0; i < used.size(); ++i) text += (i ? " | " : "") + std::string(RuleFieldName(used[i]));
  text += "\n";
  for (const TImportRule& rule : rules) {
    for (size_t i = 0; i < used.size(); ++i) text += (i ? " | " : "") + rule[used[i]];
    text += "\n";
  }
  return text;
}

std::vector<TImportRule> ParseRulesTable(std::string_view text) {
  std::vector<TRuleColumn> columns;
  std::vector<TImportRule> rules;
  int lineNumber = 0;
  ForEachLine(text, [&](std::string_view line) {
    ++lineNumber;
    const std::string trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed[0] == '#') return;
    const std::vector<std::string> cells = SplitText("|", trimmed);
    // The first line kept (not empty, not "#") sets the columns and is never stored as a rule.
    if (columns.empty()) {
      for (const std::string& name : cells) {
        const TRuleColumn column = RuleColumnOfField(Trimmed(name));
        if (column == kRuleColumnCount)
          throw Exception("line " + std::to_string(lineNumber) + ": no rule field \"" + Trimmed(name) + "\"");
        columns.push_back(column);
      }
      return;
    }
    // Fewer cells than fields are accepted: the rule's remaining columns keep the values
    // emplace_back gave them.
    if (cells.size() > columns.size())
      throw Exception("line " + std::to_string(lineNumber) + ": more cells than fields");
    TImportRule& rule = rules.emplace_back();
    for (size_t i = 0; i < cells.size(); ++i) rule[columns[i]] = Trimmed(cells[i]);
  });
  return rules;
}

}  // namespace sp
