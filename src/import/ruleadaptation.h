// Stored rules held against a workbook's headers: whether they still fit,
// can follow their headers to where these stand now, or must not be applied.
//
// A rule stored with its headers (ruleheaders.h) is looked for on its sheet:
// the row that holds most of its header texts is its header row now (the
// stored row wins a tie, then the nearest). Each column the rule reads
// follows its header text there: to the one column that has the same text
// (compared in NormalizeHeader's form), else to the one column whose header
// names the same field and whose text no stored header has ("Menge" renamed
// "Anzahl"). Its rows move with the header row, and a range that ended at
// its table's last article row when stored ends at the table's last article
// row now. Nothing else of a rule changes. A rule stored without headers is
// taken as it is.
//
// The rules are refused when a column they read cannot be followed without
// doubt: its header is gone, stands in several columns none of which is its
// old one, or it was read without a header while other columns moved. They
// are another layout altogether (Foreign) when the header rows found share
// less than half of their texts with the stored ones.
//
// Pure functions of the rules and the texts; bounded work: a moved header
// row is looked for within 300 rows of the stored one and 512 columns, and
// each row is read once for all rules. Not thread-safe. Raise nothing but
// allocation failures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/importrules.h"
#include "import/ruleheaders.h"
#include "import/sheettexts.h"

namespace sp {

struct TStoredRule {
  TImportRule Rule;
  std::optional<TRuleHeaders> Headers;
};

enum class TFitKind {
  Unchecked,  // no rule was stored with headers: the rules as they are
  Exact,      // every header stands where it stood, no row changed
  Adapted,    // the rules followed their headers or their table's end
  Refused,    // a column cannot be followed without doubt
  Foreign,    // the workbook's headers share little with the stored ones
};

struct TRulesFit {
  TFitKind Kind = TFitKind::Unchecked;
  std::vector<TImportRule> Rules;    // Unchecked, Exact, Adapted
  std::vector<std::string> Changes;  // Adapted: one German line each, no repeats
  std::string Refusal;               // Refused: why, in German
  // The share of header texts the stored and the found header rows have in
  // common (0 .. 1); 1 when no rule has headers.
  double Similarity = 1;
};

TRulesFit FitStoredRules(const std::vector<TStoredRule>& stored, const TSheetTexts& texts);

}  // namespace sp
