#include "import/linestack.h"

#include <array>
#include <string_view>

#include "datagrid/griddata.h"

namespace sp {

namespace {

using TLineField = std::string TDataLineStack::*;

struct TGridTarget {
  std::string_view FieldName;
  TLineField Field;
};

// Column 0 (the marker) and the long text (the second line) are placed by
// position; the rest by field name.
constexpr std::array<TGridTarget, 10> kTargets = {{
    {"ID_Artikel", &TDataLineStack::ID_Artikel},
    {"Pos.", &TDataLineStack::Pos},
    {"Einheit", &TDataLineStack::Einheit},
    {"Stueck", &TDataLineStack::Stueck},
    {"Bezeichnung1", &TDataLineStack::Bezeichnung1},
    {"Bezeichnung2", &TDataLineStack::Bezeichnung2},
    {"Artikelnummer", &TDataLineStack::Artikelnummer},
    {"Steuer", &TDataLineStack::Steuer},
    {"Einzelbetrag", &TDataLineStack::Einzelbetrag},
    {"Rabatt", &TDataLineStack::Rabatt},
}};

}  // namespace

void TDXFDataStack::FillGrid(TDataGridData& grid) const {
  std::array<int, kTargets.size()> columns;
  for (size_t i = 0; i < kTargets.size(); ++i) {
    columns[i] = grid.IndexOfField(kTargets[i].FieldName);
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
      for (size_t t = 0; t < kTargets.size(); ++t) grid.SetCell(columns[t], row, line.*kTargets[t].Field);
      grid.SetSecondLine(row, line.Langtext);
    }
  } catch (...) {
    grid.EndUpdate();  // a cell handler failed: the window still gets its repaint
    throw;
  }
  grid.EndUpdate();
}

}  // namespace sp
