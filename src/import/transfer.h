// The order line transfer: applies the import rules to the open workbook's
// sheet texts, turns every source row with a first description into an
// order line, looks its article up and writes the lines into the order-lines
// grid. A function of plain data, so the import form only gathers its inputs
// and shows the outcome.
//
// Runs on the caller's thread. Article lookup failures are ignored line by
// line; a value that cannot be evaluated is "FEHLER". Raises EImportError
// when the rules would give more lines than the order data map can carry,
// and passes EArticlesUnavailable and allocation failures on; the grid is
// then unchanged. Reports to
// `progress` (may be null) the source rows inside their sheets done of all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/articlelookup.h"
#include "import/importrules.h"
#include "import/transferlines.h"
#include "import/sheettexts.h"
#include "import/transferreport.h"
#include "platform/errors.h"
#include "support/progress.h"

namespace sp {

class TDataGridData;

class EImportError : public Exception { using Exception::Exception; };

// What the form shows, instead of storing anything, when the rules gave no
// line: the order's lines stay as they are.
inline constexpr std::string_view kNoLinesTransferred =
    "Es wurden keine Positionen \xFC" "bernommen. Die Positionen des Auftrags bleiben unver\xE4" "ndert.";

// No transfer gives more lines: each takes more than one byte of the
// 1,000,000-byte order data map.
inline constexpr size_t kMaxTransferLines = 1000000;

// The text a line is paired with its article by: its article number, or its
// first description when it has none.
const std::string& PairingText(const TDataLineStack& line);

struct TTransferOptions {
  // Quantity, price and discount written in the regional number form where
  // their meaning is certain: a number cell from its value, a text as
  // CheckNumber (import/numbertext.h) converts it within the values of its
  // rule's field. Off: every value is its text as the preview shows it.
  bool ReadableNumbers = false;
  // Remembered pairings of the workbook's layout, text → article ID
  // (import/pairingstore.h), tried before the article number and the
  // description; null: none.
  const std::unordered_map<std::string, std::string>* Pairings = nullptr;
};

// The lines of all rules, in rule order and, within a rule, sheet and row
// order. `taxRate` is the order's CPSTEUERHIGH. A line's article is found
// by its pairing (the text PairingText gives), else by its article number,
// else by its first description. With `report` (may be null)
// the report of what each visited row gave replaces its content, including
// the quantities, prices and discounts the host cannot read as numbers; the
// lines are the same with or without one.
TDXFDataStack BuildOrderLines(const std::vector<TImportRule>& rules, const TSheetTexts& texts,
                              IArticleLookup& articles, double taxRate, IProgress* progress = nullptr,
                              TTransferReport* report = nullptr, const TTransferOptions& options = {});

// BuildOrderLines, then, when there is at least one line, replaces the data
// rows of `orderLines` (an order-lines grid) with them. Returns the number
// of lines; 0 means the grid is unchanged and the caller shows
// kNoLinesTransferred and stores, writes and sends nothing.
size_t TransferRules(const std::vector<TImportRule>& rules, const TSheetTexts& texts, IArticleLookup& articles,
                     double taxRate, TDataGridData& orderLines, IProgress* progress = nullptr);

}  // namespace sp
