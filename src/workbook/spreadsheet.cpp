/*
 * Creates, looks up, deletes and clears the sheets of a workbook, and looks up its number formats
 * by index.
 */
#include "workbook/spreadsheet.h"

#include "platform/errors.h"

namespace sp {

int32_t TSpreadSheets::AddSheet() {
  auto sheet = std::make_unique<TSpreadSheet>();
  // The caption counts from the list's size before the push: a third sheet is captioned
  // "Arbeitsblatt3".
  const std::string caption = "Arbeitsblatt" + std::to_string(sheets_.size() + 1);
  sheet->Caption.assign(caption.begin(), caption.end());
  sheets_.push_back(std::move(sheet));
  return Count() - 1;
}

TSpreadSheet& TSpreadSheets::Items(int32_t index) {
  if (index < 0) index = 0;
  if (index >= Count()) return *sheets_[static_cast<size_t>(AddSheet())];
  return *sheets_[static_cast<size_t>(index)];
}

void TSpreadSheets::Clear() {
  sheets_.clear();
  numberFormats_.clear();
}

std::string_view TSpreadSheets::NumberFormat(int32_t formatIndex) const {
  if (formatIndex < 0 || static_cast<size_t>(formatIndex) >= numberFormats_.size()) return {};
  return numberFormats_[static_cast<size_t>(formatIndex)];
}

void TSpreadSheets::Delete(int32_t index) {
  // Unlike Items, an out-of-range index raises rather than clamping or appending.
  if (index < 0 || index >= Count()) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  sheets_.erase(sheets_.begin() + index);
}

}  // namespace sp
