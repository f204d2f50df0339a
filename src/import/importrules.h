// The import rules as plain data: one TImportRule per row of the rule grid,
// holding the texts of its 17 columns exactly as the user left them. Nothing
// is parsed or validated here; the transfer reads the texts when it runs.
// Value types; no state, no threads, no errors.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sp {

// The rule grid's columns in grid order.
enum TRuleColumn {
  rcIndicator,  // "TColumn-1": the row marker
  rcSheet,      // "sheet"
  rcFromRow,    // "za"
  rcToRow,      // "ze"
  rcPos,        // "colpos"
  rcStock,      // "colstock"
  rcUnit,       // "colunit"
  rcDescription1,  // "colbz1"
  rcDescription2,  // "colbz2"
  rcArticleNumber,  // "colpartn"
  rcLongText,   // "collong"
  rcPrice,      // "coleb"
  rcDiscount,   // "colrab"
  rcTax,        // "coltax": kept with the rule, never read by the transfer
  rcIgnoreWords,  // "colcond"
  rcArticleId,  // "ID_Artikel"
  rcIntern,     // "intern": the marked-columns note
  kRuleColumnCount
};

// The rule columns whose source lists read sheet cells, in grid order
// ("coltax" is kept with the rule but never read).
inline constexpr TRuleColumn kSourceRuleColumns[] = {rcPos,           rcStock,    rcUnit,  rcDescription1, rcDescription2,
                                                     rcArticleNumber, rcLongText, rcPrice, rcDiscount};

// The column's field name ("sheet", "za", ...).
std::string_view RuleFieldName(TRuleColumn column);
// The column whose field name equals `fieldName` exactly; kRuleColumnCount
// when there is none.
TRuleColumn RuleColumnOfField(std::string_view fieldName);

struct TImportRule {
  std::array<std::string, kRuleColumnCount> Cells;

  std::string& operator[](TRuleColumn column) { return Cells[column]; }
  const std::string& operator[](TRuleColumn column) const { return Cells[column]; }
  bool operator==(const TImportRule&) const = default;
};

}  // namespace sp
