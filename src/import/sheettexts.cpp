/*
 * Reads a workbook's cells by sheet, 0-based column and 0-based row. Any position outside a sheet
 * gives the answer for an empty cell. Every reader goes through Cell, which checks the position
 * against the sheet's current row and column counts. The constructor converts the captions once;
 * texts, numbers and alignments are read from the store on each call.
 */
#include "import/sheettexts.h"

#include <algorithm>

#include "support/text1252.h"
#include "workbook/celltext.h"
#include "workbook/numberformattext.h"
#include "workbook/spreadsheet.h"

namespace sp {

TSheetTexts::TSheetTexts(const TSpreadSheets& sheets, bool formatted) : sheets_(&sheets), formatted_(formatted) {
  captions_.reserve(static_cast<size_t>(sheets.Count()));
  for (int32_t i = 0; i < sheets.Count(); ++i) captions_.push_back(Utf16ToAnsi(sheets.Sheet(i).Caption));
}

int32_t TSheetTexts::RowCount(int32_t sheet) const { return sheets_->Sheet(sheet).Cells.RowCount(); }

int32_t TSheetTexts::ColCount(int32_t sheet) const { return sheets_->Sheet(sheet).Cells.ColCount(); }

const TSMICell* TSheetTexts::Cell(int32_t sheet, int32_t column, int32_t row) const {
  const TSpreadSheetCells& cells = sheets_->Sheet(sheet).Cells;
  if (column < 0 || row < 0 || column >= cells.ColCount() || row >= cells.RowCount()) return nullptr;
  return cells.Cell(column, row);
}

std::string TSheetTexts::CellText(int32_t sheet, int32_t column, int32_t row) const {
  const TSMICell* cell = Cell(sheet, column, row);
  if (!cell) return {};
  // In formatted mode the text comes from the workbook's number format at the cell's FormatIndex.
  if (formatted_) return NumberFormatText(cell->Value, sheets_->NumberFormat(cell->FormatIndex));
  return sp::CellText(cell->Value);
}

bool TSheetTexts::CellNumber(int32_t sheet, int32_t column, int32_t row, double& number) const {
  const TSMICell* cell = Cell(sheet, column, row);
  if (!cell) return false;
  switch (cell->Value.Kind()) {
    // An integer is widened to double. For dates, booleans and texts the result is false and
    // `number` is left unchanged.
    case TValueKind::Integer: number = cell->Value.AsInteger(); return true;
    case TValueKind::Number: number = cell->Value.AsDouble(); return true;
    default: return false;
  }
}

bool TSheetTexts::HoldsNumber(int32_t sheet, int32_t column, int32_t row) const {
  double number = 0;
  return CellNumber(sheet, column, row, number);
}

TAlignment TSheetTexts::CellAlignment(int32_t sheet, int32_t column, int32_t row) const {
  const TSMICell* cell = Cell(sheet, column, row);
  if (!cell) return taLeftJustify;
  // A stored left alignment counts as unset, so the value's kind decides. Any other explicit
  // alignment is returned as stored.
  if (cell->Alignment != taLeftJustify) return cell->Alignment;
  switch (cell->Value.Kind()) {
    case TValueKind::Integer:
    case TValueKind::Number:
    case TValueKind::DateTime: return taRightJustify;
    case TValueKind::Boolean: return taCenter;
    default: return taLeftJustify;
  }
}

bool TSheetTexts::IsBlank(int32_t sheet, int32_t column, int32_t row) const {
  const TSMICell* cell = Cell(sheet, column, row);
  if (!cell || cell->Value.IsNull()) return true;
  // A formatted value that is not text can only be judged by building its formatted text and
  // trimming it.
  if (formatted_ && cell->Value.Kind() != TValueKind::Text) return Trim(CellText(sheet, column, row)).empty();
  if (cell->Value.Kind() != TValueKind::Text) return false;
  const std::u16string_view text = cell->Value.AsText();
  // Text is blank when every UTF-16 unit lies in 1..32, control characters and space. An empty
  // text is blank, since all_of holds on no elements.
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= 1 && c <= 32; });
}

}  // namespace sp
