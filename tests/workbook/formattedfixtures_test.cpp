// The number formats the readers hand to the cell model, on the workbooks
// LibreOffice wrote from source/formatted_fods.py in three formats: column A
// holds the numbers, column B the texts their formats show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/formatting.h"
#include "workbook/celltext.h"
#include "workbook/numberformattext.h"
#include "workbook/readerchoice.h"

namespace sp {
namespace {

// Column A as CellText shows it, without the formats.
const std::vector<std::string> kPlainTexts = {"471",        "1234,5",     "0,125", "0,125",
                                              "15.01.2024", "15.01.2024", "12,5",  "471"};

TEST(FormattedFixtures, EachNumberShowsAsItsFormatAndPlainWithout) {
  FormatSettings() = TFormatSettings();
  for (const char* name : {"lo97_formatted.xls", "lo_formatted.xlsx", "lo_formatted.ods"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(WORKBOOK_FIXTURES) + "/" + name;
    auto reader = CreateReaderFor(file);
    reader->LoadFromFile(file);
    const TSpreadSheets& sheets = reader->Sheets();
    ASSERT_EQ(sheets.Count(), 1);
    const TSpreadSheetCells& cells = sheets.Sheet(0).Cells;
    ASSERT_EQ(cells.RowCount(), static_cast<int32_t>(kPlainTexts.size()));
    for (int32_t row = 0; row < cells.RowCount(); ++row) {
      const TSMICell* number = cells.Cell(0, row);
      const TSMICell* shown = cells.Cell(1, row);
      ASSERT_TRUE(number && shown) << "row " << row;
      EXPECT_EQ(NumberFormatText(number->Value, sheets.NumberFormat(number->FormatIndex)), CellText(shown->Value))
          << "row " << row << " code " << sheets.NumberFormat(number->FormatIndex);
      EXPECT_EQ(CellText(number->Value), kPlainTexts[static_cast<size_t>(row)]) << "row " << row;
    }
  }
}

}  // namespace
}  // namespace sp
