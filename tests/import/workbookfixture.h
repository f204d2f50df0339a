// Workbooks built in memory for the import's tests: sheets with a caption
// and rows of cell texts, as a workbook reader would have filled them (an
// empty text leaves its cell empty), and their texts as the transfer reads
// them. Texts are Windows-1252.
//
// The workbook's headers stay out of this one: the cell model and the data
// grid both name an enum TAlignment, so no file can include both.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "import/sheettexts.h"

namespace sp {

struct TSheetFixture {
  std::string Caption;
  std::vector<std::vector<std::string>> Rows;  // Rows[row][column], 0-based
};

class TWorkbookFixture {
 public:
  explicit TWorkbookFixture(const std::vector<TSheetFixture>& sheets);
  ~TWorkbookFixture();
  TWorkbookFixture(const TWorkbookFixture&) = delete;
  TWorkbookFixture& operator=(const TWorkbookFixture&) = delete;

  TSpreadSheets& Sheets() { return *sheets_; }
  // Reflects the sheets as they were when made; call Refresh after changes.
  const TSheetTexts& Texts() const { return texts_; }
  void Refresh();

 private:
  std::unique_ptr<TSpreadSheets> sheets_;
  TSheetTexts texts_;
};

}  // namespace sp
