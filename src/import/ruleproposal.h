// Rules proposed from a workbook's own headers: for every table that
// DetectTables finds, rule-grid rows that take its article rows and leave
// out what is no article (by splitting the rows into several rules, or by
// ignore words where these catch exactly the rows to leave out and no
// article). The result is plain rule-grid rows, as a clerk could have typed
// them, so that the store and the transfer take them as they are.
//
// A pure function of the sheets' cell texts: the same texts give the same
// rules; rules name only sheets, rows and columns that exist. No table
// found: no rules. Not thread-safe (TSheetTexts is not). Raises nothing but
// allocation failures.
#pragma once

#include <string_view>
#include <vector>

#include "import/importrules.h"
#include "import/sheettexts.h"

namespace sp {

struct TTableColumns;

// What the window and the batch run say when a workbook gives no proposal.
inline constexpr std::string_view kNoTableFound =
    "In dieser Arbeitsmappe wurde keine Tabelle mit Spaltenk\xF6pfen gefunden.";

std::vector<TImportRule> ProposeRules(const TSheetTexts& texts);

// Writes the Excel column name of each of a table's columns into the rule's
// source column for its meaning (colpos .. colrab); the source columns of
// meanings the table lacks, and any other, stay as they are.
void SetSourceColumns(const TTableColumns& columns, TImportRule& rule);

}  // namespace sp
