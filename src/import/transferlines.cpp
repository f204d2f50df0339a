#include "import/transferlines.h"

#include "datagrid/griddata.h"

namespace sp {

void TDXFDataStack::FillGrid(TDataGridData& grid) const {
  // Column 0 (the marker) and the long text (the second line) are placed by
  // position; the rest by field name.
  std::array<int, kNamedLineFields.size()> columns;
  for (size_t i = 0; i < kNamedLineFields.size(); ++i) {
    columns[i] = grid.IndexOfField(kNamedLineFields[i].FieldName);
    if (columns[i] < 0) return;
  }
  if (lines_.empty()) return;
  grid.BeginUpdate();
  try {
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (i == 0) {
        grid.Clear();
      } else {
        grid.AppendRow();
      }
      const TDataLineStack& line = lines_[i];
      const int row = grid.FixedRows() + static_cast<int>(i);
      grid.SetCell(0, row, line.Marker);
      for (size_t t = 0; t < kNamedLineFields.size(); ++t) {
        grid.SetCell(columns[t], row, line.*kNamedLineFields[t].Field);
      }
      grid.SetSecondLine(row, line.Langtext);
    }
  } catch (...) {
    grid.EndUpdate();  // a cell handler failed: the window still gets its repaint
    throw;
  }
  grid.EndUpdate();
}

}  // namespace sp
