// The import benches' article file and rules: an SQLite article table as the
// host keeps it, and the rule that reads the supplier workbook
// (benchworkbook.h). Exits the program when SQLite fails.
#pragma once

#include <string>
#include <vector>

#include "import/importrules.h"

namespace sp::bench {

// `folder`/artikelmain.db with `count` articles "A-<n>" for every even n
// below 2 * count and short descriptions "Artikel <4i + 1>": of the supplier
// workbook's lines about half are found by number, a further eighth by
// description. With `indexed`, ARTN and BZK have indexes.
void MakeArticleFile(const std::string& folder, int count, bool indexed);

// One rule over the sheet `sheet`, rows 2 .. rows + 1, reading all nine
// columns, ignoring "Summe" and "Übertrag".
std::vector<TImportRule> SupplierRules(const std::string& sheet, int rows);

}  // namespace sp::bench
