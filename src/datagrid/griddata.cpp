/*
 * Implements the grid's data side: rows of cell text, each with a normalized second line and an
 * optional own height, plus the column collection, the fixed counts and the current cell. Each
 * mutator first clamps its input to the grid's current shape, then reports through Notify or
 * NotifyCell. Both stay silent while updateCount_ is above zero, so TUpdateScope wraps multi-step
 * changes and the outermost EndUpdate sends a single GridChanged. The cell, insert and delete
 * handlers run synchronously around these changes. The stream functions pass the whole object to
 * WriteGridStream and ReadGridStream.
 */
#include "datagrid/griddata.h"

#include <algorithm>
#include <exception>

#include "datagrid/gridstream.h"

namespace sp {
namespace {

// The second line as its list of lines reads back: split at CR LF, CR or LF,
// joined by CR LF, trailing empty lines dropped. Dropping all of them (not
// just the last line end) makes the form stable: a saved and reloaded second
// line reads the same.
std::string NormalizedLines(std::string_view text) {
  std::string joined;
  joined.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i++];
    if (c != '\r' && c != '\n') {
      joined += c;
      continue;
    }
    // A CR directly followed by LF counts as one line end, and a lone CR or LF also becomes CR LF.
    // So "a\nb\r" builds "a\r\nb\r\n", and the trailing loop cuts that to "a\r\nb".
    if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
    joined += "\r\n";
  }
  while (joined.ends_with("\r\n")) joined.resize(joined.size() - 2);
  return joined;
}

// Cell returns a reference, so lookups outside the grid need an empty string that lives for the
// whole program.
const std::string kEmpty;

// Ends a bulk update however the scope is left.
class TUpdateScope {
 public:
  // Ties BeginUpdate to construction and EndUpdate (without moveToStart) to destruction. An
  // exception thrown inside the scope, as caught in DeleteRow and LoadFromStream, still releases
  // the update count.
  explicit TUpdateScope(TDataGridData& grid) : grid_(grid) { grid_.BeginUpdate(); }
  ~TUpdateScope() { grid_.EndUpdate(); }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TDataGridData& grid_;
};

}  // namespace

// columns_ is built from *this and look_, which is declared before it and so already exists. The
// grid starts with 5 columns and 5 rows, and the member initializers give one fixed column, one
// fixed row and current cell (1, 1).
TDataGridData::TDataGridData() : columns_(*this, look_) {
  columns_.Resize(5);
  rows_.resize(5);
}

void TDataGridData::SetColCount(int count) {
  count = std::max(count, 1);
  columns_.Resize(count);
  for (TRow& row : rows_) {
    // Only rows longer than the new count are cut. Shorter rows stay short, because missing cells
    // read as empty.
    if (row.cells.size() > static_cast<size_t>(count)) row.cells.resize(static_cast<size_t>(count));
  }
  // Keeps the fixed columns and the current column below the count; with count 1 both become 0.
  fixedCols_ = std::min(fixedCols_, count - 1);
  col_ = std::min(col_, count - 1);
  Notify([](TDataGridListener& l) { l.GridChanged(); });
}

void TDataGridData::SetRowCount(int count) {
  count = std::max(count, 2);
  rows_.resize(static_cast<size_t>(count));
  // Keeps at least one non-fixed row: with count 2 and FixedRows 3, FixedRows drops to 1.
  fixedRows_ = std::min(fixedRows_, count - 1);
  row_ = std::min(row_, count - 1);
  Notify([](TDataGridListener& l) { l.GridChanged(); });
}

void TDataGridData::SetFixedCols(int count) {
  fixedCols_ = std::clamp(count, 0, ColCount() - 1);
  // Re-clamps the current cell into the non-fixed area. With FixedCols raised to 3 and the current
  // column 1, the current column moves to 3.
  SetCurrent(col_, row_);
  Notify([](TDataGridListener& l) { l.GridChanged(); });
}

void TDataGridData::SetFixedRows(int count) {
  fixedRows_ = std::clamp(count, 0, RowCount() - 1);
  SetCurrent(col_, row_);
  Notify([](TDataGridListener& l) { l.GridChanged(); });
}

void TDataGridData::SetRowCountMin(int count) {
  rowCountMin_ = std::max(count, 0);
  // Only raises the row count; lowering the minimum leaves existing rows alone.
  if (rowCountMin_ > RowCount()) SetRowCount(rowCountMin_);
}

const std::string& TDataGridData::Cell(int col, int row) const {
  if (row < 0 || row >= RowCount()) return kEmpty;
  const TRow& r = rows_[static_cast<size_t>(row)];
  // Column -2 is tested before the range check because it addresses the second line, not a cell.
  if (col == -2) return r.second;
  if (col < 0 || static_cast<size_t>(col) >= r.cells.size()) return kEmpty;
  return r.cells[static_cast<size_t>(col)];
}

void TDataGridData::SetCell(int col, int row, std::string text) {
  if (col == -2) {
    SetSecondLine(row, text);
    return;
  }
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
  // Runs only for columns whose HoldsDecimals is true; the handler may rewrite `text` through its
  // reference before it is stored.
  if (OnBeforeSetcell && columns_[col].HoldsDecimals()) {
    const std::string fieldName = columns_[col].FieldName();
    OnBeforeSetcell(col, row, text, fieldName);
    // The handler may have shrunk the grid, so the upper bounds are checked again before rows_ is
    // indexed. The lower bounds were already checked.
    if (col >= ColCount() || row >= RowCount()) return;  // the handler reshaped the grid
  }
  std::vector<std::string>& cells = rows_[static_cast<size_t>(row)].cells;
  // A short row is grown to the full column count before the write.
  if (cells.size() <= static_cast<size_t>(col)) cells.resize(static_cast<size_t>(ColCount()));
  cells[static_cast<size_t>(col)] = std::move(text);
  NotifyCell(col, row);
  // Skipped for the marker column 0 and inside bulk updates, such as a LoadFromStream scope, so
  // per-cell handlers do not fire for each bulk write.
  if (col >= 1 && !Updating() && OnAfterCellWrite) {
    const std::string fieldName = columns_[col].FieldName();
    OnAfterCellWrite(col, row, fieldName);
  }
}

void TDataGridData::SetSecondLine(int row, std::string_view text) {
  if (row < 0 || row >= RowCount()) return;
  TRow& r = rows_[static_cast<size_t>(row)];
  // With UseSecondLine off the stored text stays as it was, but CellChanged for column -2 is still
  // sent.
  if (UseSecondLine) r.second = NormalizedLines(text);
  NotifyCell(-2, row);
  // A non-empty text keeps any own height, so the window can size the row to the text.
  if (!UseSecondLine || text.empty()) ResetRowHeight(row);
}

void TDataGridData::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = std::max(height, 1);
  // Height 0 means "use the default", so every own height is dropped.
  for (TRow& row : rows_) row.height = 0;
  Notify([](TDataGridListener& l) { l.GridChanged(); });
}

int TDataGridData::RowHeight(int row) const {
  if (row < 0 || row >= RowCount()) return defaultRowHeight_;
  const int own = rows_[static_cast<size_t>(row)].height;
  if (own > 0) return own;
  // An own height wins. Otherwise, with SecondLine on and a default of 17, data rows are 34 high
  // and fixed rows 17.
  return SecondLine && row >= fixedRows_ ? 2 * defaultRowHeight_ : defaultRowHeight_;
}

void TDataGridData::SetRowHeight(int row, int height) {
  if (row < 0 || row >= RowCount()) return;
  // At least 1, because 0 is reserved for "default height".
  rows_[static_cast<size_t>(row)].height = std::max(height, 1);
  Notify([row](TDataGridListener& l) { l.RowHeightChanged(row); });
}

void TDataGridData::ResetRowHeight(int row) {
  if (row < 0 || row >= RowCount()) return;
  rows_[static_cast<size_t>(row)].height = 0;
  Notify([row](TDataGridListener& l) { l.RowHeightChanged(row); });
}

void TDataGridData::SetMaxSecondHeight(int height) { maxSecondHeight_ = std::clamp(height, 50, 100); }

void TDataGridData::SetCurrent(int col, int row) {
  const int oldCol = col_, oldRow = row_;
  // The lower bound is capped at ColCount-1 so that clamp always gets lo <= hi. With 5 columns and
  // FixedCols 1, column 9 becomes 4 and column 0 becomes 1. Listeners hear of it only when
  // something moved.
  col_ = std::clamp(col, std::min(fixedCols_, ColCount() - 1), ColCount() - 1);
  row_ = std::clamp(row, std::min(fixedRows_, RowCount() - 1), RowCount() - 1);
  if (col_ != oldCol || row_ != oldRow) Notify([](TDataGridListener& l) { l.CurrentChanged(); });
}

void TDataGridData::EmptyRow(TRow& row, int fromCol) {
  // Cells are blanked, not removed; a row shorter than fromCol has nothing to blank.
  if (row.cells.size() > static_cast<size_t>(fromCol)) {
    std::fill(row.cells.begin() + fromCol, row.cells.end(), std::string());
  }
  row.second.clear();
  row.height = 0;
}

void TDataGridData::ClearRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  // Starting at 0 also blanks the marker and the fixed cells.
  EmptyRow(rows_[static_cast<size_t>(row)], 0);
  Notify([](TDataGridListener& l) { l.GridChanged(); });
}

void TDataGridData::Clear() {
  {
    TUpdateScope update(*this);
    // SetRowCount enforces at least 2 rows, so FixedRows 0 still leaves 2 rows. Fixed title rows
    // keep their text because blanking starts at fixedRows_.
    SetRowCount(fixedRows_ + 1);
    for (size_t r = static_cast<size_t>(fixedRows_); r < rows_.size(); ++r) EmptyRow(rows_[r], 0);
    SetCurrent(1, 1);
  }
  // Sent after the scope, because inside it Notify was silent. The scope's end has already sent
  // GridChanged.
  Notify([](TDataGridListener& l) { l.CurrentChanged(); });
}

void TDataGridData::AppendRow() {
  // Runs before the update scope, so changes the handler makes are reported normally.
  if (BeforeInsert) BeforeInsert();
  {
    TUpdateScope update(*this);
    rows_.emplace_back();
    SetCurrent(col_, RowCount() - 1);
  }
  const int last = RowCount() - 1;
  // Sent after the scope so that it actually reaches the listener.
  Notify([last](TDataGridListener& l) { l.ScrollIntoView(last); });
  if (AfterInsert) AfterInsert();
}

bool TDataGridData::InsertRow(int position, bool focusAfter) {
  if (!HasOption(dgoAppendRow) || !HasOption(dgoInsertRow)) return false;
  // position == RowCount is allowed and inserts after the last row.
  if (position < fixedRows_ || position > RowCount()) return false;
  if (BeforeInsert) BeforeInsert();
  {
    TUpdateScope update(*this);
    rows_.insert(rows_.begin() + std::min(position, RowCount()), TRow());
    SetCurrent(col_, position);
  }
  Notify([position](TDataGridListener& l) { l.ScrollIntoView(position); });
  if (AfterInsert) AfterInsert();
  if (focusAfter) Notify([](TDataGridListener& l) { l.FocusRequested(); });
  return true;
}

bool TDataGridData::DeleteRow(int position, bool focusAfter) {
  if (!HasOption(dgoDeleteRow)) return false;
  // Fixed rows cannot be deleted.
  if (position < fixedRows_ || position >= RowCount()) return false;
  bool done = false;
  try {
    TUpdateScope update(*this);
    // Runs inside try and scope: an exception from the handler goes to OnShowMessage, the row
    // stays, and the result is false.
    if (BeforeDelete) BeforeDelete();
    // Checked again because BeforeDelete may have removed rows.
    if (position < RowCount()) {
      const bool lastDataRow = RowCount() - fixedRows_ <= 1;
      // The row is emptied instead of erased when only one data row is left, or when erasing would
      // go below RowCountMin; e.g. with a minimum of 3 and 3 rows. The fixed columns, marker
      // included, are kept.
      if (lastDataRow || (rowCountMin_ > 0 && rowCountMin_ >= RowCount())) {
        EmptyRow(rows_[static_cast<size_t>(position)], fixedCols_);
      } else {
        rows_.erase(rows_.begin() + position);
      }
      // The current row moves to the previous row, except for the first data row, which stays.
      // With FixedRows 1, deleting row 4 makes row 3 current, and deleting row 1 stays on 1.
      // SetCurrent clamps if the last row was removed.
      SetCurrent(col_, position == fixedRows_ ? position : position - 1);
      done = true;
    }
  } catch (const std::exception& failure) {
    ShowMessage(failure.what());
  }
  // Focus is requested even when the delete failed or was refused after the checks.
  if (focusAfter) Notify([](TDataGridListener& l) { l.FocusRequested(); });
  return done;
}

void TDataGridData::MoveRow(int from, int to) {
  if (from < 0 || from >= RowCount() || to < 0 || to >= RowCount() || from == to) return;
  TRow moved = std::move(rows_[static_cast<size_t>(from)]);
  rows_.erase(rows_.begin() + from);
  // `to` is the final index after the erase, so moving from 2 to 5 leaves the row at index 5.
  rows_.insert(rows_.begin() + to, std::move(moved));
  Notify([](TDataGridListener& l) { l.GridChanged(); });
}

void TDataGridData::MoveColumn(int from, int to) {
  if (from < 0 || from >= ColCount() || to < 0 || to >= ColCount() || from == to) return;
  // The column object moves too, so each column stays paired with its cells.
  columns_.Move(from, to);
  for (TRow& row : rows_) {
    // Short rows are grown first so that both `from` and `to` are valid indexes for erase and
    // insert.
    if (row.cells.size() <= static_cast<size_t>(std::max(from, to))) row.cells.resize(static_cast<size_t>(ColCount()));
    std::string moved = std::move(row.cells[static_cast<size_t>(from)]);
    row.cells.erase(row.cells.begin() + from);
    row.cells.insert(row.cells.begin() + to, std::move(moved));
  }
  Notify([](TDataGridListener& l) { l.GridChanged(); });
}

void TDataGridData::ColumnsChanged() {
  Notify([](TDataGridListener& l) { l.GridChanged(); });
}

void TDataGridData::EndUpdate(bool moveToStart) {
  // An EndUpdate without a matching BeginUpdate is ignored.
  if (updateCount_ == 0) return;
  // Only the outermost end notifies.
  if (--updateCount_ > 0) return;
  if (moveToStart) SetCurrent(1, 1);
  Notify([](TDataGridListener& l) { l.GridChanged(); });
}

void TDataGridData::Loaded() {
  // Cleared before the handler runs, so the handler already sees IsLoading() false.
  loading_ = false;
  if (OnAfterloading) OnAfterloading();
}

std::string TDataGridData::EditMaskFor(int col, int row) {
  const TColumn* column = columns_.Find(col);
  std::string mask = column ? column->EditMask : std::string();
  // The handler edits the mask through its reference; an unknown column starts from an empty mask.
  if (OnGetEditMask) OnGetEditMask(col, row, mask);
  return mask;
}

void TDataGridData::EditorClosed(int col, int row, const std::string& text) {
  if (col == -2) {
    // Second lines are written only when changed and never raise OnAfterCellEdit.
    if (Cell(-2, row) != text) SetSecondLine(row, text);
    return;
  }
  if (!columns_.Find(col) || row < 0 || row >= RowCount()) return;
  // Computed before the write: a cancelled or unchanged edit still raises OnAfterCellEdit, with
  // equal true.
  const bool equal = Cell(col, row) == text;
  if (!equal) SetCell(col, row, text);
  // The bounds are checked again because handlers run by SetCell may have reshaped the grid.
  if (col >= 1 && col < ColCount() && !Updating() && OnAfterCellEdit) {
    const std::string fieldName = columns_[col].FieldName();
    OnAfterCellEdit(col, row, fieldName, equal);
  }
}

bool TDataGridData::SaveToStream(TStream& stream) {
  // Any std::exception from writing becomes a message and a false result.
  try {
    WriteGridStream(*this, stream);
    return true;
  } catch (const std::exception& failure) {
    ShowMessage("TDataGrid.SaveToStream " + std::string(failure.what()));
    return false;
  }
}

bool TDataGridData::LoadFromStream(TStream& stream) {
  // The scope lies outside the try, so a failed read still ends the update and sends GridChanged
  // for the rows read so far.
  TUpdateScope update(*this);
  try {
    ReadGridStream(*this, stream);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TDataGridData::Notify(const std::function<void(TDataGridListener&)>& call) {
  // Calls made during an update are dropped, not queued; the GridChanged sent at EndUpdate stands
  // for all of them.
  if (listener_ && !Updating()) call(*listener_);
}

void TDataGridData::NotifyCell(int col, int row) {
  if (listener_ && !Updating()) listener_->CellChanged(col, row);
}

void TDataGridData::ShowMessage(const std::string& text) {
  if (OnShowMessage) OnShowMessage(text);
}

}  // namespace sp
