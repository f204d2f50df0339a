// The order lines: the 16 columns of the order-lines grid data (the host's
// DataGridOrder), which define the fields of an order line as the host reads
// them, and reading the saved rows (the map's DATA value,
// docs/formats/grid-stream.md) back into lines. The order session's lines and
// the host stand-in share these.
// Not thread-safe; nothing here keeps state.
#pragma once

#include <string>
#include <vector>

#include "datagrid/griddata.h"
#include "platform/errors.h"
#include "platform/stream.h"

namespace sp {

inline constexpr int kOrderLineColumnCount = 16;

// Gives `grid` exactly the 16 order-line columns (field names, titles,
// formats, masks, digits, precision, internal flags, widths, colours, pick
// lists) and one fixed row and column. Rows already in the grid stay.
void DefineOrderLineColumns(TDataGridData& grid);

// One data row: the cells by column (kOrderLineColumnCount of them) and
// the second-line text.
struct TOrderLine {
  std::vector<std::string> Cells;
  std::string SecondLine;
};

// The field names of the order-line columns, in column order.
std::vector<std::string> OrderLineFieldNames();

// The data rows of an order-lines grid (DefineOrderLineColumns), empty
// rows included; the second line is read whether or not the grid shows it.
std::vector<TOrderLine> OrderLinesOfGrid(const TDataGridData& grid);

// The data rows of a grid stream read into an order-lines grid, empty rows
// included, as a module would load them. Raises EStreamError "Order lines
// cannot be read" when the stream is not a grid stream the grid accepts.
std::vector<TOrderLine> ReadOrderLines(TStream& stream);

}  // namespace sp
