#include "workbook/spreadsheetcells.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "platform/errors.h"

namespace sp {

namespace {

constexpr int32_t kLastColumn = UINT16_MAX;
// Rows made room for ahead of a load: BIFF's limit.
constexpr int32_t kRowsAhead = 65536;

int32_t IndexOf(const TSMICell& c) { return c.Column; }
int32_t IndexOf(const TSpreadSheetRow& r) { return r.Index(); }

// The element with `index` in a list ordered by index, or nullptr. Rows and
// cells are mostly dense, so the slot of the same number is tried first.
template <typename Element>
Element* Find(Element* first, size_t n, int32_t index) {
  if (static_cast<size_t>(index) < n && IndexOf(first[index]) == index) return &first[index];
  Element* const end = first + n;
  Element* it = std::lower_bound(first, end, index,
                                 [](const Element& element, int32_t wanted) { return IndexOf(element) < wanted; });
  return it != end && IndexOf(*it) == index ? it : nullptr;
}

// Joins elements with equal indexes in a list sorted by index (stably, so
// equal ones stand in the order they were written); `join(into, from)`
// merges a later one into the kept one. Returns the new length.
template <typename Element, typename Join>
size_t JoinEqual(Element* first, size_t n, Join join) {
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    if (kept > 0 && IndexOf(first[kept - 1]) == IndexOf(first[i]))
      join(first[kept - 1], first[i]);
    else if (kept != i)
      first[kept++] = std::move(first[i]);
    else
      ++kept;
  }
  return kept;
}

int32_t CountAfter(int32_t index) { return index == INT32_MAX ? INT32_MAX : index + 1; }

// Out of the way of the store's hot path.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseIndex(int32_t index) {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// ---- TSpreadSheetCols -------------------------------------------------------

TSpreadSheetCols::TSpreadSheetCols(TSpreadSheetCols&& other) noexcept
    : cells_(other.cells_), count_(other.count_), capacity_(other.capacity_), ordered_(other.ordered_) {
  other.cells_ = nullptr;
  other.count_ = other.capacity_ = 0;
  other.ordered_ = 1;
}

TSpreadSheetCols& TSpreadSheetCols::operator=(TSpreadSheetCols&& other) noexcept {
  if (this != &other) {
    std::destroy_n(cells_, count_);
    cells_ = other.cells_;
    count_ = other.count_;
    capacity_ = other.capacity_;
    ordered_ = other.ordered_;
    other.cells_ = nullptr;
    other.count_ = other.capacity_ = 0;
    other.ordered_ = 1;
  }
  return *this;
}

// The memory belongs to the arena; only the texts the cells hold are given back.
TSpreadSheetCols::~TSpreadSheetCols() { std::destroy_n(cells_, count_); }

void TSpreadSheetCols::Reserve(uint32_t capacity, std::pmr::memory_resource& memory) {
  if (capacity <= capacity_) return;
  if (capacity > INT32_MAX / sizeof(TSMICell)) throw std::bad_alloc();
  auto* cells = static_cast<TSMICell*>(memory.allocate(capacity * sizeof(TSMICell), alignof(TSMICell)));
  std::uninitialized_move_n(cells_, count_, cells);
  std::destroy_n(cells_, count_);
  cells_ = cells;
  capacity_ = capacity;
}

TSMICell& TSpreadSheetCols::Append(int32_t column, std::pmr::memory_resource& memory) {
  if (count_ == capacity_) {
    Reserve(std::max(4u, 2 * static_cast<uint32_t>(capacity_)), memory);
  }
  TSMICell* cell = new (cells_ + count_) TSMICell;
  cell->Column = static_cast<uint16_t>(column);
  ++count_;
  return *cell;
}

// Where a write to `column` goes: the last cell when it has that column, the
// existing cell while the row is in order, else a new cell at the end (the
// row is then out of order unless the new column is the highest).
TSMICell& TSpreadSheetCols::Obtain(int32_t column, std::pmr::memory_resource& memory) {
  if (count_ > 0) {
    const int32_t last = cells_[count_ - 1].Column;
    if (last < column && count_ < capacity_) {  // the common case: the next cell to the right
      TSMICell* cell = new (cells_ + count_++) TSMICell;
      cell->Column = static_cast<uint16_t>(column);
      return *cell;
    }
    if (last == column) return cells_[count_ - 1];
    if (ordered_ && last > column) {
      if (TSMICell* found = Find(cells_, count_, column)) return *found;
      ordered_ = 0;
    }
  }
  return Append(column, memory);
}

void TSpreadSheetCols::Order() const {
  if (ordered_) return;
  std::stable_sort(cells_, cells_ + count_, [](const TSMICell& a, const TSMICell& b) { return a.Column < b.Column; });
  // Of several writes to one column the last one stands.
  const size_t kept = JoinEqual(cells_, count_, [](TSMICell& into, TSMICell& from) { into = std::move(from); });
  std::destroy(cells_ + kept, cells_ + count_);
  count_ = static_cast<uint32_t>(kept);
  ordered_ = 1;
}

int32_t TSpreadSheetCols::Count() const {
  Order();
  return count_ == 0 ? 0 : cells_[count_ - 1].Column + 1;
}

std::span<const TSMICell> TSpreadSheetCols::Entries() const {
  Order();
  return {cells_, count_};
}

const TSMICell* TSpreadSheetCols::Items(int32_t column) const {
  if (column < 0 || column > kLastColumn) return nullptr;
  Order();
  return Find(static_cast<const TSMICell*>(cells_), count_, column);
}

// ---- TSpreadSheetCells ------------------------------------------------------

void TSpreadSheetCells::Order() const {
  if (ordered_) return;
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const TSpreadSheetRow& a, const TSpreadSheetRow& b) { return a.Index() < b.Index(); });
  // Rows written more than once are joined, later cells after earlier ones.
  const size_t kept = JoinEqual(rows_.data(), rows_.size(), [this](TSpreadSheetRow& into, TSpreadSheetRow& from) {
    for (TSMICell& cell : std::span<TSMICell>(from.cols_.cells_, from.cols_.count_))
      into.cols_.Append(cell.Column, *memory_) = std::move(cell);
    into.cols_.ordered_ = 0;
  });
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
  ordered_ = true;
}

uint32_t TSpreadSheetCells::WidthHint() const {
  if (rows_.empty()) return 0;
  // Rows of a sheet tend to be alike: the previous row's span of columns
  // saves regrowing every row's list. A sparse row (which a damaged file can
  // make) gives at most twice its cells.
  const TSpreadSheetCols& previous = rows_.back().cols_;
  if (previous.count_ == 0) return 0;
  const auto span = static_cast<uint32_t>(previous.cells_[previous.count_ - 1].Column - previous.cells_[0].Column) + 1;
  return std::min(span, 2 * previous.count_ + 8);
}

TSpreadSheetRow& TSpreadSheetCells::ObtainRow(int32_t row) {
  if (!rows_.empty()) {
    TSpreadSheetRow& last = rows_.back();
    if (last.Index() == row) return last;
    if (ordered_ && last.Index() > row) {
      if (TSpreadSheetRow* found = Find(rows_.data(), rows_.size(), row)) return *found;
      ordered_ = false;
    }
  }
  const uint32_t hint = ordered_ ? WidthHint() : 0;
  TSpreadSheetRow& added = rows_.emplace_back(row);
  if (hint > 0) added.cols_.Reserve(hint, *memory_);
  return added;
}

void TSpreadSheetCells::SetCell(int32_t column, int32_t row, int32_t formatIndex, TAlignment alignment,
                                const TCellValue& value) {
  if (value.IsNull()) return;
  if (row < 0) RaiseIndex(row);
  if (column < 0 || column > kLastColumn) RaiseIndex(column);
  // Cells mostly arrive row by row: the last row is tried first.
  TSpreadSheetRow& target = !rows_.empty() && rows_.back().Index() == row ? rows_.back() : ObtainRow(row);
  TSMICell& cell = target.cols_.Obtain(column, *memory_);
  cell.Value = value;
  cell.Alignment = alignment;
  cell.FormatIndex = formatIndex;
  if (autoExpand_) {
    colCount_ = std::max(colCount_, column + 1);
    rowCount_ = std::max(rowCount_, CountAfter(row));
  }
}

const TSpreadSheetRow* TSpreadSheetCells::Row(int32_t row) const {
  if (row < 0) return nullptr;
  Order();
  return Find(static_cast<const TSpreadSheetRow*>(rows_.data()), rows_.size(), row);
}

const std::vector<TSpreadSheetRow>& TSpreadSheetCells::Rows() const {
  Order();
  return rows_;
}

const TSMICell* TSpreadSheetCells::Cell(int32_t column, int32_t row) const {
  const TSpreadSheetRow* r = Row(row);
  return r ? r->Cols().Items(column) : nullptr;
}

TCellValue TSpreadSheetCells::GetCell(int32_t column, int32_t row) const {
  const TSMICell* cell = Cell(column, row);
  return cell ? cell->Value : TCellValue();
}

TSpreadSheetCells::TSpreadSheetCells() : memory_(std::make_unique<TCellArena>()) {}

TSpreadSheetCells::~TSpreadSheetCells() = default;

void TSpreadSheetCells::Clear() {
  std::vector<TSpreadSheetRow>().swap(rows_);
  memory_->release();
  ordered_ = true;
  rowCount_ = colCount_ = declaredRowCount_ = declaredColCount_ = 0;
}

void TSpreadSheetCells::SetDeclaredBounds(int32_t rowCount, int32_t colCount) {
  declaredRowCount_ = rowCount;
  declaredColCount_ = colCount;
  if (rows_.empty() && rowCount > 0) rows_.reserve(static_cast<size_t>(std::min(rowCount, kRowsAhead)));
  if (!autoExpand_) {
    rowCount_ = rowCount;
    colCount_ = colCount;
  }
}

}  // namespace sp
