// The order lines as a plain-text table, as the command-line programs print
// them: only the order-line columns that hold a text in some line, in column
// order, then "SecondField" (the long text) when a line has one; titles are
// the field names. UTF-8 (support/texttable.h). Pure; raises nothing but
// allocation failures.
#pragma once

#include <string>
#include <vector>

#include "frame/orderlines.h"

namespace sp {

// REQUIRES: every line has kOrderLineColumnCount cells. Empty when no
// column holds a text.
std::string FormatOrderLinesTable(const std::vector<TOrderLine>& lines);

}  // namespace sp
