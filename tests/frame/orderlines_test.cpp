/*
 * Checks the order-lines grid that DefineOrderLineColumns builds against a fixed table, and checks
 * that rows the grid saves read back unchanged through ReadOrderLines. The first test walks every
 * column and compares field name, title, format, masks, numeric digits and precision, list limit,
 * intern flag and width. It also checks that only one column is read-only, one colored and one has
 * a pick list. The second test fills cells in two rows, including a second line, saves the grid to
 * a memory stream, rewinds it and compares each line read back with the grid's own cells.
 */
#include "frame/orderlines.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"

namespace sp {
namespace {

// expected has one entry per column, in grid order, so its index is the column index used by every
// check in the loop.
TEST(OrderLines, ColumnsAreTheHostsOrderLineFields) {
  const struct {
    const char* field;
    const char* title;
    TColumnFormat format;
    const char* editMask;
    const char* displayMask;
    int digits, precision;
    bool limitToList, intern;
    int width;
  } expected[kOrderLineColumnCount] = {
      {"TColumn-1", "", cfString, "", "", 2, 2, false, true, 10},
      {"Pos.", "Pos.", cfString, "", "", 2, 2, false, false, 29},
      {"Stueck", "St\xFC" "ck", cfNumber, "0.###", "0.###", 3, 10, false, false, 34},
      {"Einheit", "Einheit", cfcombo, "", "", 2, 2, false, false, 32},
      {"Bezeichnung1", "Bezeichnung1", cfdblocate, "", "", 2, 2, false, false, 41},
      {"Bezeichnung2", "Bezeichnung2", cfdblocate, "", "", 2, 2, false, false, 36},
      {"BestellNummer", "BestellNummer", cfdblocate, "", "", 2, 2, true, false, 39},
      {"Seriennummer", "Seriennummer", cfString, "", "", 2, 2, true, false, 34},
      {"Artikelnummer", "Artikelnummer", cfdblocate, "", "", 2, 2, true, false, 30},
      {"Einzelbetrag", "Preis", cfNumber, "#######.00", "#######.00 'DM'", 2, 20, false, false, 33},
      {"Steuer", "Steuer", cfcombo, "##.00", "##.00 '%'", 2, 2, false, false, 20},
      {"SummeBetrag", "Summe", cfNumber, "#######.00", "#######.00 'DM'", 2, 20, false, false, -1},
      {"intern", "", cfString, "", "", 2, 2, false, true, -1},
      {"ID_Artikel", "", cfString, "", "", 2, 2, false, true, -1},
      {"benutzer", "", cfString, "", "", 2, 2, false, false, -1},
      {"Rabatt", "Rabatt", cfcombo, "", "##.0 '%'", 2, 2, true, false, 37},
  };
  TDataGridData grid;
  DefineOrderLineColumns(grid);
  ASSERT_EQ(grid.ColCount(), kOrderLineColumnCount);
  // One fixed column and one fixed row: column 0 is the "TColumn-1" field, and data rows start at
  // row 1.
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  for (int i = 0; i < kOrderLineColumnCount; ++i) {
    const auto& e = expected[i];
    const TColumn& c = grid.Columns()[i];
    SCOPED_TRACE(e.field);
    EXPECT_EQ(c.FieldName(), e.field);
    EXPECT_EQ(c.Title().Caption(), e.title);
    EXPECT_EQ(c.Format(), e.format);
    EXPECT_EQ(c.EditMask, e.editMask);
    EXPECT_EQ(c.DisplayMask, e.displayMask);
    EXPECT_EQ(c.NumericDigits, e.digits);
    EXPECT_EQ(c.NumericPrecision, e.precision);
    EXPECT_EQ(c.LimitToList, e.limitToList);
    EXPECT_EQ(c.Intern, e.intern);
    EXPECT_EQ(c.Width(), e.width);
    // Only column 11 (SummeBetrag) is read-only, only column 14 (benutzer) has an assigned color,
    // and only column 10 (Steuer) has a pick list: "8 %" and "16 %".
    EXPECT_EQ(c.ReadOnly(), i == 11);
    EXPECT_EQ(c.ColorAssigned(), i == 14);
    EXPECT_EQ(c.PickList, (i == 10 ? std::vector<std::string>{"8 %", "16 %"} : std::vector<std::string>{}));
  }
  EXPECT_EQ(grid.Columns()[14].Color(), 15138815u);
  // OrderLineFieldNames has one name per grid column, in the same order; index 15 is the last
  // field, "Rabatt".
  EXPECT_EQ(OrderLineFieldNames().size(), static_cast<size_t>(kOrderLineColumnCount));
  EXPECT_EQ(OrderLineFieldNames()[15], "Rabatt");
}

// Row 1 gets a text with quotes and a comma, a number with a decimal comma and a second line with
// CR LF and a percent sign. Row 2 has only a description. This tests that saving and reading keep
// such characters and an empty second line.
TEST(OrderLines, SavedRowsReadBackAsLines) {
  TDataGridData grid;
  DefineOrderLineColumns(grid);
  grid.UseSecondLine = true;
  grid.SetRowCount(3);
  grid.SetCell(0, 1, "*");
  grid.SetCell(1, 1, "1");
  grid.SetCell(4, 1, "Schraube \"M8\", verzinkt");
  grid.SetCell(9, 1, "12,50");
  grid.SetSecondLine(1, "Langtext\r\nzweite Zeile %");
  grid.SetCell(4, 2, "Mutter");
  TMemoryStream stream;
  ASSERT_TRUE(grid.SaveToStream(stream));
  // The stream is rewound to 0 so that reading starts at the first saved byte.
  stream.SetPosition(0);

  // Three grid rows give two lines because the title row is not returned. Each line carries all
  // kOrderLineColumnCount cells, empty ones included.
  const std::vector<TOrderLine> lines = ReadOrderLines(stream);
  ASSERT_EQ(lines.size(), 2u);
  for (int row = 1; row <= 2; ++row) {
    ASSERT_EQ(lines[row - 1].Cells.size(), static_cast<size_t>(kOrderLineColumnCount));
    for (int col = 0; col < kOrderLineColumnCount; ++col) EXPECT_EQ(lines[row - 1].Cells[col], grid.Cell(col, row));
  }
  EXPECT_EQ(lines[0].SecondLine, "Langtext\r\nzweite Zeile %");
  EXPECT_EQ(lines[1].SecondLine, "");
}

}  // namespace
}  // namespace sp
