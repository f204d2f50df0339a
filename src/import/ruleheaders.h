// The header texts a rule was made for: the header row above its rows, the
// texts of that row's columns, and the last article row its table had. They
// are kept with the rule in the store, as the second line of its rule-grid
// row, so that a workbook's layout is recognised by its headers as well as
// its sheet names, and rules follow their columns when a layout moves
// (docs/formats/rules-store.md shows the text).
//
// A header text is the cell's text in the header row or, where that is
// empty, in the row above it (the upper part of a two-row header). Texts are
// Windows-1252. Value types and pure functions; no threads. Raise nothing
// but allocation failures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/importrules.h"
#include "import/sheettexts.h"
#include "import/tabledetect.h"

namespace sp {

// A text longer than this is kept cut; a header row's columns beyond the
// first kMaxHeaderColumns that hold a text are not kept.
inline constexpr size_t kMaxHeaderTextLength = 200;
inline constexpr size_t kMaxHeaderColumns = 256;

struct TRuleHeaders {
  int32_t HeaderRow = 0;       // Excel row number
  int32_t LastArticleRow = 0;  // of the table when the rule was stored; 0: none found
  // The header row's columns that hold a text, ascending: 0-based column and
  // its text.
  std::vector<std::pair<int32_t, std::string>> Columns;

  // The text kept for `column`; nullptr when none is.
  const std::string* TextOf(int32_t column) const;
  bool operator==(const TRuleHeaders&) const = default;
};

// The header text of `column` in `headerRow` of `sheet` (see above), cut to
// kMaxHeaderTextLength, line breaks as blanks.
std::string HeaderTextAt(const TSheetTexts& texts, int32_t sheet, int32_t column, int32_t headerRow);

// The 0-based sheet columns the rule's source columns ("colpos" ... "colrab")
// read, ascending, each once; items that name no column are left out.
std::vector<int32_t> RuleSourceColumns(const TImportRule& rule);

// The sheet columns the rule takes its article rows' description, quantity,
// price and article number from (their first items), for IsArticleRow.
TTableColumns RuleTableColumns(const TImportRule& rule);

// The index of the sheet captioned as the rule's "sheet" cell; -1 for none.
int32_t RuleSheet(const TImportRule& rule, const TSheetTexts& texts);

// The headers of `rule` in `texts`: the nearest row above its first row in
// which most of the columns it reads hold header texts (words, not numbers).
// Nothing when the rule names no open sheet or no first row, reads no column,
// or no such row lies within 30 rows above it.
std::optional<TRuleHeaders> CaptureRuleHeaders(const TImportRule& rule, const TSheetTexts& texts);

// The second-line text that carries `headers` in the store, and back.
// Decoding is bounds-checked and gives nothing for any text that is not one
// EncodeRuleHeaders wrote (an old store's second line, a damaged one).
std::string EncodeRuleHeaders(const TRuleHeaders& headers);
std::optional<TRuleHeaders> DecodeRuleHeaders(std::string_view text);

}  // namespace sp
