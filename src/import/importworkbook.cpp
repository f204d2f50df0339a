/*
 * Holds one opened spreadsheet: Open loads a reader chosen for the file, then swaps in its sheet
 * texts and layout key, which Close clears together; SetFormatted re-makes the texts from the kept
 * reader.
 */
#include "import/importworkbook.h"

#include "import/layoutkey.h"
#include "workbook/csvworkbook.h"
#include "workbook/readerchoice.h"

namespace sp {

TImportWorkbook::TImportWorkbook() = default;
TImportWorkbook::~TImportWorkbook() = default;

void TImportWorkbook::Open(const std::string& fileName, IProgress* progress) {
  std::unique_ptr<TSpreadSheetFile> reader = CreateReaderFor(fileName);
  reader->Progress = progress;
  reader->LoadFromFile(fileName);
  // Closing only after the load succeeded keeps the previous workbook open when LoadFromFile
  // raises.
  Close();
  texts_ = TSheetTexts(reader->Sheets(), formatted_);
  reader_ = std::move(reader);
  const auto* csv = dynamic_cast<const TCsvWorkbook*>(reader_.get());
  layoutKey_ = sp::LayoutKey(csv ? csv->LayoutText() : JoinedSheetNames());
}

void TImportWorkbook::AdoptStoredRule(TImportRule& rule) const {
  // Only a CSV with exactly one sheet adapts; rules with an empty sheet name stay empty.
  if (!dynamic_cast<const TCsvWorkbook*>(reader_.get()) || texts_.SheetCount() != 1) return;
  if (!rule[rcSheet].empty()) rule[rcSheet] = texts_.Caption(0);
}

void TImportWorkbook::SetFormatted(bool on) {
  formatted_ = on;
  if (reader_) texts_ = TSheetTexts(reader_->Sheets(), on);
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
