/*
 * Holds the 16 order-line column definitions in one constant table, applies them to grid data, and
 * reads rows back out as TOrderLine values. ReadOrderLines builds a fresh grid with these columns
 * and second lines enabled, loads the stream into it, and copies every data row through
 * OrderLinesOfGrid. The field names come from the same table, so a column's index and its name
 * always match.
 */
#include "frame/orderlines.h"

#include <string_view>

namespace sp {

namespace {

// One entry per grid column; an entry's index in kColumns is its column index in the grid.
struct TOrderLineColumn {
  std::string_view FieldName;
  std::string_view Title;  // empty: no caption
  TColumnFormat Format;
  std::string_view EditMask;
  std::string_view DisplayMask;
  int Digits;      // -1: the column's default
  int Precision;   // -1: the column's default
  // LimitToList and Intern are copied to the column for every entry, false included.
  bool LimitToList;
  bool Intern;
  int Width;
};

// Masks and pick lists as the host's order-line grid has them; the "DM" and
// "%" literals are display text, not part of the stored values.
constexpr TOrderLineColumn kColumns[kOrderLineColumnCount] = {
    {"TColumn-1", "", cfString, "", "", -1, -1, false, true, 10},
    {"Pos.", "Pos.", cfString, "", "", -1, -1, false, false, 29},
    {"Stueck", "St\xFC" "ck", cfNumber, "0.###", "0.###", 3, 10, false, false, 34},
    {"Einheit", "Einheit", cfcombo, "", "", -1, -1, false, false, 32},
    {"Bezeichnung1", "Bezeichnung1", cfdblocate, "", "", -1, -1, false, false, 41},
    {"Bezeichnung2", "Bezeichnung2", cfdblocate, "", "", -1, -1, false, false, 36},
    {"BestellNummer", "BestellNummer", cfdblocate, "", "", -1, -1, true, false, 39},
    {"Seriennummer", "Seriennummer", cfString, "", "", -1, -1, true, false, 34},
    {"Artikelnummer", "Artikelnummer", cfdblocate, "", "", -1, -1, true, false, 30},
    {"Einzelbetrag", "Preis", cfNumber, "#######.00", "#######.00 'DM'", 2, 20, false, false, 33},
    {"Steuer", "Steuer", cfcombo, "##.00", "##.00 '%'", -1, -1, false, false, 20},
    {"SummeBetrag", "Summe", cfNumber, "#######.00", "#######.00 'DM'", 2, 20, false, false, -1},
    {"intern", "", cfString, "", "", -1, -1, false, true, -1},
    {"ID_Artikel", "", cfString, "", "", -1, -1, false, true, -1},
    {"benutzer", "", cfString, "", "", -1, -1, false, false, -1},
    {"Rabatt", "Rabatt", cfcombo, "", "##.0 '%'", -1, -1, true, false, 37},
};

// These are indices into kColumns of the Steuer, SummeBetrag and benutzer entries, so reordering
// the table requires changing them.
constexpr int kSteuer = 10;
constexpr int kSummeBetrag = 11;
constexpr int kBenutzer = 14;
constexpr TColor kBenutzerColor = 15138815;

}  // namespace

void DefineOrderLineColumns(TDataGridData& grid) {
  // The column count is set before the loop indexes Columns() up to kOrderLineColumnCount - 1.
  grid.SetColCount(kOrderLineColumnCount);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  for (int i = 0; i < kOrderLineColumnCount; ++i) {
    const TOrderLineColumn& definition = kColumns[i];
    TColumn& column = grid.Columns()[i];
    column.SetFieldName(std::string(definition.FieldName));
    // An empty title leaves the column's current caption in place.
    if (!definition.Title.empty()) column.Title().SetCaption(std::string(definition.Title));
    column.SetFormat(definition.Format);  // before the masks: it empties DisplayMask
    column.EditMask = definition.EditMask;
    column.DisplayMask = definition.DisplayMask;
    // A value of -1 leaves the column's current digits or precision untouched.
    if (definition.Digits >= 0) column.NumericDigits = definition.Digits;
    if (definition.Precision >= 0) column.NumericPrecision = definition.Precision;
    column.LimitToList = definition.LimitToList;
    column.Intern = definition.Intern;
    column.SetWidth(definition.Width);
  }
  // Only these three columns get a pick list, read-only state or colour, so these settings are
  // applied after the general loop.
  grid.Columns()[kSteuer].PickList = {"8 %", "16 %"};
  grid.Columns()[kSummeBetrag].SetReadOnly(true);
  grid.Columns()[kBenutzer].SetColor(kBenutzerColor);
  // The grid is signalled once, after every column setting is in place.
  grid.ColumnsChanged();
}

std::vector<std::string> OrderLineFieldNames() {
  std::vector<std::string> names;
  for (const TOrderLineColumn& definition : kColumns) names.emplace_back(definition.FieldName);
  return names;
}

std::vector<TOrderLine> OrderLinesOfGrid(const TDataGridData& grid) {
  std::vector<TOrderLine> lines;
  // Rows from FixedRows on hold data, so the title row is skipped, and a grid with only its fixed
  // row yields an empty vector.
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
    TOrderLine line;
    for (int col = 0; col < kOrderLineColumnCount; ++col) line.Cells.push_back(grid.Cell(col, row));
    // Column index -2 holds a row's second-line text.
    line.SecondLine = grid.Cell(-2, row);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<TOrderLine> ReadOrderLines(TStream& stream) {
  TDataGridData grid;
  DefineOrderLineColumns(grid);
  // Set before loading, so the load runs with second lines in use.
  grid.UseSecondLine = true;
  // A false return from the grid becomes an exception, so no partial set of lines is ever
  // returned.
  if (!grid.LoadFromStream(stream)) throw EStreamError("Order lines cannot be read");
  return OrderLinesOfGrid(grid);
}

}  // namespace sp
