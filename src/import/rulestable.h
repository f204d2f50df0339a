// The rules as a plain text table, the form in which `rulesstore` reads and
// prints them and `sheetpull --apply` prints the rules it applied: a first
// line naming rule-grid fields ("sheet", "za", "ze", "colpos", ...)
// separated by " | ", then one rule per line, its cells in the same order.
// Reading trims every cell of blanks and tabs and skips empty lines and
// lines starting with "#". Texts are Windows-1252.
// Pure functions; no threads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/importrules.h"

namespace sp {

// The fields some rule fills ("sheet" .. "intern", in grid order) as the
// header, then the rules; each line ends with "\n".
std::string FormatRulesTable(const std::vector<TImportRule>& rules);

// Raises Exception("line N: ...") for a header naming no rule field and for
// a line with more cells than the header has fields.
std::vector<TImportRule> ParseRulesTable(std::string_view text);

}  // namespace sp
