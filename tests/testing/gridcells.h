// Every cell of a data grid, for tests that check a grid stayed as it was.
#pragma once

#include <string>
#include <vector>

#include "datagrid/griddata.h"

namespace sp::testing {

// The cells row by row, fixed rows and columns included.
inline std::vector<std::string> GridCells(const TDataGridData& grid) {
  std::vector<std::string> cells;
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) cells.push_back(grid.Cell(col, row));
  }
  return cells;
}

}  // namespace sp::testing
