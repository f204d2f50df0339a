#include "import/importworkbook.h"

#include "import/layoutkey.h"
#include "workbook/reader_choice.h"

namespace sp {

TImportWorkbook::TImportWorkbook() = default;
TImportWorkbook::~TImportWorkbook() = default;

void TImportWorkbook::Open(const std::string& fileName, IProgress* progress) {
  Close();
  std::unique_ptr<TCustomMSExcel> reader = CreateReaderFor(fileName);
  reader->Progress = progress;
  reader->LoadFromFile(fileName);
  texts_ = TSheetTexts(reader->Sheets());
  reader_ = std::move(reader);
  layoutKey_ = sp::LayoutKey(JoinedSheetNames());
}

void TImportWorkbook::Close() {
  texts_ = TSheetTexts();
  reader_.reset();
  layoutKey_.clear();
}

std::string TImportWorkbook::JoinedSheetNames() const {
  std::string joined;
  for (int32_t sheet = 0; sheet < texts_.SheetCount(); ++sheet) joined += texts_.Caption(sheet);
  return joined;
}

}  // namespace sp
