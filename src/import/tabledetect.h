// Tables of articles on a workbook's sheets, found from the sheets' cell
// texts alone: a header row whose cells name the fields of an order line
// (headerwords.h), possibly below a letterhead and right of column A,
// possibly over two rows ("Preis" above "Einzel | Gesamt"), and the article
// rows below it up to the table's last article row. Rows inside the table
// that are no articles (sums, VAT and total rows, subtotals, group headings,
// notes, payment terms, empty rows) are told apart from the article rows.
//
// All row numbers are Excel row numbers (1-based, as the preview shows
// them); columns are 0-based sheet columns, -1 for none.
// Pure functions of the texts; bounded time and memory for any sheet (only
// a bounded number of rows is searched for header rows, the rows below are
// read in the few columns that matter). Not thread-safe (TSheetTexts is
// not). Raise nothing but allocation failures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/headerwords.h"
#include "import/sheettexts.h"

namespace sp {

// The sheet column of each meaning, -1 where the table has none.
struct TTableColumns {
  std::array<int32_t, kHeaderMeaningCount> Of;
  TTableColumns() { Of.fill(-1); }
  int32_t& operator[](THeaderMeaning meaning) { return Of[static_cast<size_t>(meaning)]; }
  int32_t operator[](THeaderMeaning meaning) const { return Of[static_cast<size_t>(meaning)]; }
};

struct TDetectedTable {
  int32_t Sheet = 0;
  int32_t HeaderRow = 0;     // the (lower, for two) header row
  TTableColumns Columns;
  int32_t FirstArticleRow = 0;
  int32_t LastArticleRow = 0;       // 0 when the table has no article row
  std::vector<int32_t> ArticleRows;  // ascending, within First..Last
};

// Whether `row` of `sheet` holds an article for a table with `columns`: a
// description, and a quantity, a price or an article number, and nothing that
// marks a sum, total, VAT or carry-over row, nor a repeat of the header.
// Freight, packing, postage and discount rows are articles when they are
// charged like one, with a quantity or under an article number
// ("Fracht | 1 | 50,00"): clerks bill them as order lines. Without either
// they stand among the sums below a table and are left out.
bool IsArticleRow(const TSheetTexts& texts, int32_t sheet, int32_t row, const TTableColumns& columns);

// The last article row of the table whose articles start at or after
// `firstRow`: rows are read down from `firstRow` until the table ends (a
// new header row, or a long run of rows that hold no article after the
// last one). 0 when there is no article row.
int32_t LastArticleRow(const TSheetTexts& texts, int32_t sheet, int32_t firstRow, const TTableColumns& columns);

// The word of `description` that marks a sum, subtotal, total, VAT,
// carry-over, discount or freight row ("Zwischensumme", "MwSt", "Übertrag",
// "Fracht"), as it stands there; "" when none of its first words is one.
// Discount and freight words mark only rows without a quantity.
std::string SummaryWordOf(std::string_view description);

// A header at `row` read only in the sheet columns `left`..`right` (0-based,
// inclusive), as DetectTables reads and judges one: the row above may be
// its merged upper part, the row below its sub-headers (then that row is
// the header row), ambiguous columns are settled by their values, one of
// several prices, article numbers and descriptions is chosen, totals are
// no price; and it counts only as a table's header would. The columns found
// all lie within left..right. Nothing when the row is no such header.
struct THeaderInColumns {
  int32_t HeaderRow = 0;  // the (lower, for two) header row
  TTableColumns Columns;
};
std::optional<THeaderInColumns> HeaderInColumns(const TSheetTexts& texts, int32_t sheet, int32_t row, int32_t left,
                                                int32_t right);

// Every table of every sheet, in sheet order and, within a sheet, top to
// bottom. A header repeated inside a table (at a page break) ends it and
// starts the next. A description header that stands over an empty column
// takes the texts of the column right of it; a clear header without a
// description header takes the unlabelled column of words beside its named
// ones. Tables without a description column or without an article row are
// left out.
std::vector<TDetectedTable> DetectTables(const TSheetTexts& texts);

}  // namespace sp
