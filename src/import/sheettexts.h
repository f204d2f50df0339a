// The cell texts of an open workbook's sheets, exactly as the preview grids
// show them and the import rules see them, in the regional formats in force:
// CellText, or, when made Formatted, each cell's text as its own number
// format shows it (NumberFormatText with the workbook's format of the cell;
// a cell without one keeps its CellText). Reads the workbook's cell store, which must outlive this object
// and stay unchanged while it is used; nothing is copied but the captions.
// Not thread-safe: the store orders its cells lazily on reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/alignment.h"

namespace sp {

class TSpreadSheets;
struct TSMICell;

class TSheetTexts {
 public:
  // No workbook open: no sheets.
  TSheetTexts() = default;
  explicit TSheetTexts(const TSpreadSheets& sheets, bool formatted = false);

  bool Formatted() const { return formatted_; }

  int32_t SheetCount() const { return static_cast<int32_t>(captions_.size()); }
  // REQUIRES for all below: 0 <= sheet < SheetCount().
  // The sheet's caption as Windows-1252 text, as its tab shows it.
  const std::string& Caption(int32_t sheet) const { return captions_[static_cast<size_t>(sheet)]; }
  int32_t RowCount(int32_t sheet) const;
  int32_t ColCount(int32_t sheet) const;
  // The text of the cell at the 0-based column and row; "" for an empty
  // cell and anywhere outside the sheet.
  std::string CellText(int32_t sheet, int32_t column, int32_t row) const;
  // True, with the value in `number`, when that cell holds a number (an
  // integer or a floating-point number; not a date, boolean or text).
  bool CellNumber(int32_t sheet, int32_t column, int32_t row, double& number) const;
  // Whether the cell holds such a number. Makes no text.
  bool HoldsNumber(int32_t sheet, int32_t column, int32_t row) const;
  // Where a spreadsheet shows the cell's text across its width: centred or
  // right when the cell's own alignment says so, else numbers and dates at
  // the right, truth values centred, texts (and empty cells) at the left.
  // The readers keep "General" and "left" alike, so a number its workbook
  // aligns left shows at the right.
  TAlignment CellAlignment(int32_t sheet, int32_t column, int32_t row) const;
  // Whether CellText would be empty after trimming blanks and control
  // characters. Makes no text but for formatted numbers.
  bool IsBlank(int32_t sheet, int32_t column, int32_t row) const;

 private:
  // The stored cell; nullptr for an empty cell and outside the sheet.
  const TSMICell* Cell(int32_t sheet, int32_t column, int32_t row) const;

  const TSpreadSheets* sheets_ = nullptr;
  bool formatted_ = false;
  std::vector<std::string> captions_;
};

}  // namespace sp
