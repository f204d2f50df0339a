/*
 * Builds an in-memory TSpreadSheets from sheet fixtures, turning each caption and each non-empty
 * Windows-1252 cell text into a UTF-16 text cell. It then takes a TSheetTexts snapshot, which
 * Texts returns until Refresh rebuilds it.
 */
#include "import/workbookfixture.h"

#include "support/text1252.h"
#include "workbook/spreadsheet.h"

namespace sp {

TWorkbookFixture::TWorkbookFixture(const std::vector<TSheetFixture>& sheets)
    : sheets_(std::make_unique<TSpreadSheets>()) {
  for (const TSheetFixture& fixture : sheets) {
    TSpreadSheet& sheet = sheets_->Items(sheets_->AddSheet());
    sheet.Caption = AnsiToUtf16(fixture.Caption);
    for (size_t row = 0; row < fixture.Rows.size(); ++row) {
      for (size_t column = 0; column < fixture.Rows[row].size(); ++column) {
        const std::string& text = fixture.Rows[row][column];
        if (text.empty()) continue;
        sheet.Cells.SetCell(static_cast<int32_t>(column), static_cast<int32_t>(row), -1, taLeftJustify,
                            TCellValue::Text(AnsiToUtf16(text)));
      }
    }
  }
  Refresh();
}

TWorkbookFixture::~TWorkbookFixture() = default;

void TWorkbookFixture::Refresh() { texts_ = TSheetTexts(*sheets_); }

}  // namespace sp
