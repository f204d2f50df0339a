#include "import/sheettexts.h"

#include "support/text1252.h"
#include "workbook/cell_text.h"
#include "workbook/number_format_text.h"
#include "workbook/spreadsheet.h"

namespace sp {

TSheetTexts::TSheetTexts(const TSpreadSheets& sheets, bool formatted) : sheets_(&sheets), formatted_(formatted) {
  captions_.reserve(static_cast<size_t>(sheets.Count()));
  for (int32_t i = 0; i < sheets.Count(); ++i) captions_.push_back(Utf16ToAnsi(sheets.Sheet(i).Caption));
}

int32_t TSheetTexts::RowCount(int32_t sheet) const { return sheets_->Sheet(sheet).Cells.RowCount(); }

int32_t TSheetTexts::ColCount(int32_t sheet) const { return sheets_->Sheet(sheet).Cells.ColCount(); }

std::string TSheetTexts::CellText(int32_t sheet, int32_t column, int32_t row) const {
  const TSpreadSheetCells& cells = sheets_->Sheet(sheet).Cells;
  if (column < 0 || row < 0 || column >= cells.ColCount() || row >= cells.RowCount()) return {};
  const TSMICell* cell = cells.Cell(column, row);
  if (!cell) return {};
  if (formatted_) return NumberFormatText(cell->Value, sheets_->NumberFormat(cell->FormatIndex));
  return sp::CellText(cell->Value);
}

bool TSheetTexts::CellNumber(int32_t sheet, int32_t column, int32_t row, double& number) const {
  const TSpreadSheetCells& cells = sheets_->Sheet(sheet).Cells;
  if (column < 0 || row < 0 || column >= cells.ColCount() || row >= cells.RowCount()) return false;
  const TSMICell* cell = cells.Cell(column, row);
  if (!cell) return false;
  switch (cell->Value.Kind()) {
    case TValueKind::Integer: number = cell->Value.AsInteger(); return true;
    case TValueKind::Number: number = cell->Value.AsDouble(); return true;
    default: return false;
  }
}

}  // namespace sp
