/*
 * Builds an in-memory one-sheet supplier workbook from a seeded generator, then derives its
 * TSheetTexts. The sheets_ pointer owns the sheets the texts are read from.
 */
#include "benchworkbook.h"

#include <random>
#include <string>

#include "support/text1252.h"
#include "workbook/spreadsheet.h"

namespace sp {

namespace {

void SetText(TSpreadSheetCells& cells, int column, int row, const std::string& text) {
  cells.SetCell(column, row, -1, taLeftJustify, TCellValue::Text(AnsiToUtf16(text)));
}

}  // namespace

// texts_ is assigned last, once every cell is set, so it reflects the finished sheet.
TSupplierWorkbook::TSupplierWorkbook(int rows) : sheets_(std::make_unique<TSpreadSheets>()) {
  TSpreadSheet& sheet = sheets_->Items(sheets_->AddSheet());
  sheet.Caption = u"Bestellung";
  TSpreadSheetCells& cells = sheet.Cells;
  const char* const titles[] = {"Pos", "Menge", "Einheit", "Bezeichnung", "Zusatz", "Artikel", "Langtext", "Preis", "Rabatt"};
  for (int c = 0; c < 9; ++c) SetText(cells, c, 0, titles[c]);
  // Fixed seed: the same rows come out on every run.
  std::mt19937 random(13);
  for (int r = 1; r <= rows; ++r) {
    const int article = static_cast<int>(random() % 150000);
    cells.SetCell(0, r, -1, taLeftJustify, TCellValue::Integer(r));
    // The modulo is applied before the division, so quantities run from 1 to 25.75 in steps of
    // 0.25.
    cells.SetCell(1, r, -1, taLeftJustify, TCellValue::Number(1 + random() % 100 / 4.0));
    SetText(cells, 2, r, "St");
    SetText(cells, 3, r, "Artikel " + std::to_string(article));
    SetText(cells, 4, r, "Ausf\xFChrung " + std::to_string(r % 17));
    SetText(cells, 5, r, "A-" + std::to_string(article));
    SetText(cells, 6, r, "Langtext zur Zeile " + std::to_string(r));
    // Odd rows only; for example, row 3 gets article / 100.0.
    if (r % 2) cells.SetCell(7, r, -1, taLeftJustify, TCellValue::Number(article / 100.0));
    if (r % 5 == 0) SetText(cells, 8, r, "3");
  }
  texts_ = TSheetTexts(*sheets_);
}

// Defined here, where TSpreadSheets is a complete type, as destroying its unique_ptr requires.
TSupplierWorkbook::~TSupplierWorkbook() = default;

}  // namespace sp
