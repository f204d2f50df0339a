// Plain-text tables for the programs that print to a terminal: a title row,
// a rule of dashes and one row per record, columns padded to their widest
// cell and divided by " | ". Cells come in Windows-1252 and may hold line
// breaks or tabs, which print as blanks; the table is UTF-8 and widths count
// characters, not bytes. Pure; raises nothing but allocation failures.
#pragma once

#include <string>
#include <vector>

namespace sp {

// REQUIRES: every row has titles.size() cells. Each line starts with two
// blanks and has no trailing blanks; every line ends with "\n". No titles
// give an empty text.
std::string FormatTextTable(const std::vector<std::string>& titles,
                            const std::vector<std::vector<std::string>>& rows);

}  // namespace sp
