/*
 * Maps rule grid columns to their field names and back through one table indexed by TRuleColumn.
 */
#include "import/importrules.h"

namespace sp {

namespace {

// Must list the names in TRuleColumn's order. RuleFieldName indexes it directly, so its column
// must be below kRuleColumnCount.
constexpr std::string_view kFieldNames[kRuleColumnCount] = {
    "TColumn-1", "sheet",   "za",     "ze",    "colpos", "colstock", "colunit",    "colbz1", "colbz2",
    "colpartn",  "collong", "coleb",  "colrab", "coltax", "colcond", "ID_Artikel", "intern"};

}  // namespace

std::string_view RuleFieldName(TRuleColumn column) { return kFieldNames[column]; }

TRuleColumn RuleColumnOfField(std::string_view fieldName) {
  for (int i = 0; i < kRuleColumnCount; ++i) {
    if (kFieldNames[i] == fieldName) return static_cast<TRuleColumn>(i);
  }
  return kRuleColumnCount;
}

}  // namespace sp
