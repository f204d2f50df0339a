/*
 * Loads a workbook into TSpreadSheetFile. Both load methods reset the model, run the reader's
 * ReadFile or ReadStream, and publish number formats whether or not the read succeeds. Reset fills
 * each unassigned content event with a lambda bound to this object that writes into sheets_, so a
 * reader's events land in the model unless the user took them over. GetCellValue reads back
 * through OnGetCellValue.
 */
#include "workbook/spreadsheetfile.h"

#include <algorithm>
#include <cstring>

#include "platform/filesys.h"
#include "support/files.h"
#include "support/text1252.h"

namespace sp {

TCellValue TCustomSpreadSheetFile::GetCellValue(int32_t sheetNo, int32_t row, int32_t column) {
  TCellValue value;
  if (OnGetCellValue) OnGetCellValue(*this, sheetNo, row, column, value);
  return value;
}

void TSpreadSheetFile::Reset() {
  sheets_.Clear();
  // Handlers the user assigned survive every reset; only empty slots get a default.
  if (!OnSheet)
    OnSheet = [this](TCustomSpreadSheetFile&, const std::u16string& caption, int32_t, bool&) {
      sheets_.Items(sheets_.AddSheet()).Caption = caption;
    };
  if (!OnDimensions)
    OnDimensions = [this](TCustomSpreadSheetFile&, int32_t sheetNo, int32_t, int32_t lastRow, int32_t, int32_t lastColumn) {
      // Only the column is capped by Range: a declared last column of 20000 with Range.LastCol 255
      // is stored as 255, while rows pass as declared.
      sheets_.Items(sheetNo).Cells.SetDeclaredBounds(lastRow, std::min(lastColumn, Range.LastCol));
    };
  if (!OnCellValue)
    OnCellValue = [this](TCustomSpreadSheetFile&, int32_t sheetNo, int32_t row, int32_t column, int32_t formatIndex,
                         const TCellValue& value, TAlignment alignment) {
      // Cells outside Range are skipped without raising.
      if (column > Range.LastCol || row > Range.LastRow) return;
      try {
        sheets_.Items(sheetNo).Cells.SetCell(column, row, formatIndex, alignment, value);
      } catch (const Exception&) {
        // A cell the store refuses is dropped; the load goes on.
      }
    };
  if (!OnGetCellValue)
    OnGetCellValue = [this](TCustomSpreadSheetFile&, int32_t sheetNo, int32_t row, int32_t column, TCellValue& value) {
      value = sheets_.Items(sheetNo).Cells.GetCell(column, row);
    };
  if (!OnColumnWidth)
    OnColumnWidth = [this](TCustomSpreadSheetFile&, int32_t sheetNo, int32_t columnNo, int32_t width) {
      if (columnNo < 0) return;
      std::vector<int32_t>& widths = sheets_.Items(sheetNo).ColumnWidths;
      // Grows the list with zero widths up to the column, so setting column 5 on a list of 2
      // leaves columns 2 to 4 at 0.
      if (widths.size() <= static_cast<size_t>(columnNo)) widths.resize(static_cast<size_t>(columnNo) + 1, 0);
      widths[static_cast<size_t>(columnNo)] = width;
    };
}

void TSpreadSheetFile::LoadFromFile(const std::string& name) {
  const std::string trimmed(Trim(name));
  if (trimmed.empty()) throw EWorkbookMissing("File is not defined.");
  if (!FileExistsSafe(trimmed)) throw EWorkbookMissing("File is not exists.");
  FileName = trimmed;
  Reset();
  ReadThenPublish([&] { ReadFile(trimmed); });
}

void TSpreadSheetFile::LoadFromStream(TStream& stream) {
  Reset();
  ReadThenPublish([&] { ReadStream(stream); });
}

template <typename Read>
void TSpreadSheetFile::ReadThenPublish(Read read) {
  try {
    // Formats are published on both paths, and the bare throw passes the reader's own exception on
    // unchanged.
    read();
  } catch (...) {
    // The cells read until the failure stay, and so do their formats.
    PublishNumberFormats();
    throw;
  }
  PublishNumberFormats();
}

int TSpreadSheetFile::OpenForReading(const std::string& name) {
  int error = 0;
  // A negative descriptor means failure, with the errno left in error for the message.
  const int fd = OpenFile(AnsiToUtf8(name), TFileOpen::Read, error);
  if (fd < 0) throw EFOpenError("Cannot open file \"" + name + "\". " + std::strerror(error), error);
  return fd;
}

}  // namespace sp
