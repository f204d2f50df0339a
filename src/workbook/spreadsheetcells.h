// The cell store of one sheet. Cells are addressed by 0-based column and row,
// exactly as the workbook numbers them.
//
// Only rows and cells that hold a value are kept (a row list and, per row, a
// cell list, both ordered by index), so a workbook that names far-out cells
// costs memory for its cells alone, never for the gaps between them. Seen
// from outside the store behaves as if rows between used rows and entries
// between used columns existed empty: they read as Null.
//
// Cells arriving in row and column order are appended. One arriving out of
// order is appended too and the list is put in order at the next read, the
// later of two writes to one cell winning; so no order of arrival makes
// storing quadratic. Reads are const but may do that ordering: the store is
// not thread-safe, not even for concurrent readers.
//
// Columns run from 0 to 65535, which no workbook format reaches (BIFF has
// 256 columns, the XML formats 16384); only a damaged file names one beyond,
// and SetCell refuses it like a negative index. Sixteen bits keep a stored
// cell at sixteen bytes.
//
// RowCount and ColCount are 1 + the highest row and column of any stored
// cell while AutoExpand is on (the default); with AutoExpand off they are the
// bounds last declared through SetDeclaredBounds. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <span>
#include <vector>

#include "support/alignment.h"
#include "workbook/cellarena.h"
#include "workbook/cellvalue.h"

namespace sp {

// One stored cell. FormatIndex is the cell's XF index in the workbook, -1
// when its record carries none; Column is the cell's column. Assignment
// copies all four fields. Sixteen bytes: the alignment and the column sit in
// the value's tail padding, which saves a fifth of a big sheet's memory.
struct TSMICell {
  [[no_unique_address]] TCellValue Value;
  TAlignment Alignment = taLeftJustify;
  uint16_t Column = 0;
  int32_t FormatIndex = -1;
};
static_assert(sizeof(TSMICell) == 16);

// The cells of one row, in column order. The cells live in the arena of the
// store that owns the row.
class TSpreadSheetCols {
 public:
  TSpreadSheetCols() = default;
  TSpreadSheetCols(TSpreadSheetCols&& other) noexcept;
  TSpreadSheetCols& operator=(TSpreadSheetCols&& other) noexcept;
  ~TSpreadSheetCols();

  // The length of the row seen as a list indexed by column: 1 + the highest
  // column holding a cell, 0 when none does.
  int32_t Count() const;
  // The cell at `column`; nullptr for an empty entry or a column outside the list.
  const TSMICell* Items(int32_t column) const;
  // The stored cells, in column order.
  std::span<const TSMICell> Entries() const;

 private:
  friend class TSpreadSheetCells;
  // The cell to write at `column` (0..65535).
  TSMICell& Obtain(int32_t column, std::pmr::memory_resource& memory);
  TSMICell& Append(int32_t column, std::pmr::memory_resource& memory);
  void Reserve(uint32_t capacity, std::pmr::memory_resource& memory);
  void Order() const;

  TSMICell* cells_ = nullptr;
  mutable uint32_t count_ = 0;
  uint32_t capacity_ : 31 = 0;
  mutable uint32_t ordered_ : 1 = 1;
};

// A row that holds cells: its 0-based index and its cells.
class TSpreadSheetRow {
 public:
  explicit TSpreadSheetRow(int32_t index) : index_(index) {}
  int32_t Index() const { return index_; }
  const TSpreadSheetCols& Cols() const { return cols_; }

 private:
  friend class TSpreadSheetCells;
  TSpreadSheetCols cols_;
  int32_t index_;
};

class TSpreadSheetCells {
 public:
  TSpreadSheetCells();
  ~TSpreadSheetCells();
  TSpreadSheetCells(const TSpreadSheetCells&) = delete;
  TSpreadSheetCells& operator=(const TSpreadSheetCells&) = delete;

  // Stores a copy of `value` at (column, row), overwriting all three fields
  // of a cell already there. A Null value stores nothing and changes
  // nothing. Raises EStringListError for a negative column or row.
  void SetCell(int32_t column, int32_t row, int32_t formatIndex, TAlignment alignment, const TCellValue& value);
  // A copy of the value at (column, row); Null where no cell is stored.
  TCellValue GetCell(int32_t column, int32_t row) const;
  // The stored cell, or nullptr.
  const TSMICell* Cell(int32_t column, int32_t row) const;
  // The row's cells, or nullptr when the row holds none.
  const TSpreadSheetRow* Row(int32_t row) const;
  // The rows that hold cells, in row order.
  const std::vector<TSpreadSheetRow>& Rows() const;

  // Drops every cell and sets all four counts to 0; AutoExpand stays.
  void Clear();

  int32_t RowCount() const { return rowCount_; }
  int32_t ColCount() const { return colCount_; }
  int32_t DeclaredRowCount() const { return declaredRowCount_; }
  int32_t DeclaredColCount() const { return declaredColCount_; }
  // Records the bounds a reader declared; with AutoExpand off they become
  // RowCount and ColCount. Into an empty store, room for the declared rows
  // is made ahead (up to BIFF's 65536), so the row list is not regrown.
  void SetDeclaredBounds(int32_t rowCount, int32_t colCount);
  bool AutoExpand() const { return autoExpand_; }
  void SetAutoExpand(bool on) { autoExpand_ = on; }

 private:
  TSpreadSheetRow& ObtainRow(int32_t row);
  // How many cells a new row makes room for: as many as the row before it spans.
  uint32_t WidthHint() const;
  void Order() const;

  // The rows' cell lists live in the arena, freed whole by Clear. Declared
  // before the rows, so the rows are destroyed first.
  std::unique_ptr<TCellArena> memory_;
  mutable std::vector<TSpreadSheetRow> rows_;
  mutable bool ordered_ = true;
  int32_t rowCount_ = 0;
  int32_t colCount_ = 0;
  int32_t declaredRowCount_ = 0;
  int32_t declaredColCount_ = 0;
  bool autoExpand_ = true;
};

}  // namespace sp
