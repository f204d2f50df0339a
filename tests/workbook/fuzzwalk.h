// What every workbook fuzz target does after a load: takes every stored
// cell's text, as the preview does, so that whatever a reader stored is
// touched. Returns a sum the caller hands back to the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/stream.h"
#include "workbook/celltext.h"
#include "workbook/spreadsheetfile.h"

namespace sp {

inline size_t WalkCells(const TSpreadSheetFile& reader) {
  size_t total = 0;
  for (int32_t i = 0; i < reader.Sheets().Count(); ++i) {
    const TSpreadSheetCells& cells = reader.Sheets().Sheet(i).Cells;
    for (const TSpreadSheetRow& row : cells.Rows())
      for (const auto& entry : row.Cols().Entries()) total += CellText(entry.Value).size();
    total += static_cast<size_t>(cells.GetCell(0, 0).Kind() == TValueKind::Null);
  }
  return total;
}

// Loads the bytes through LoadFromStream; a refused input keeps what was read.
template <typename Reader>
int LoadAndWalk(const uint8_t* data, size_t size) {
  TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  Reader reader;
  reader.LoadNULLs = size % 2 == 1;
  try {
    reader.LoadFromStream(stream);
  } catch (const Exception&) {
  }
  return WalkCells(reader) == SIZE_MAX ? 1 : 0;
}

}  // namespace sp
