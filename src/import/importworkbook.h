// The workbook the import has open: its reader with the sheets it read, the
// sheets' texts as the preview and the transfer see them, the file's name and
// the layout key. Opening reads the whole file before it returns; the sheets
// then stay unchanged until the next Open or Close.
//
// Open raises what the reader raises (sp::Exception with the reader's
// English text); the workbook open before then stays open, unchanged.
// Texts() refers to the reader's sheets: views built on it must be gone
// before Open or Close.
// Not thread-safe: the owner thread only.
#pragma once

#include <memory>
#include <string>

#include "import/importrules.h"
#include "import/sheettexts.h"
#include "support/progress.h"

namespace sp {

class TSpreadSheetFile;

class TImportWorkbook {
 public:
  TImportWorkbook();
  ~TImportWorkbook();
  TImportWorkbook(const TImportWorkbook&) = delete;
  TImportWorkbook& operator=(const TImportWorkbook&) = delete;

  // Reads `fileName` (Windows-1252) in place of the open workbook with the
  // reader its content chooses (workbook/readerchoice.h), reporting to
  // `progress` (may be null).
  void Open(const std::string& fileName, IProgress* progress = nullptr);
  // Drops the open workbook: no sheets, empty layout key.
  void Close();

  bool IsOpen() const { return reader_ != nullptr; }
  // Whether Texts() shows the numbers as their formats do (TSheetTexts);
  // off at first. Switching re-makes the texts of the open workbook, so
  // views built on Texts() must be re-made too.
  bool Formatted() const { return formatted_; }
  void SetFormatted(bool on);
  // No sheets while none is open.
  const TSheetTexts& Texts() const { return texts_; }
  // The sheet captions joined in workbook order, without separator.
  std::string JoinedSheetNames() const;
  // The MD5 key of JoinedSheetNames while a workbook is open, else empty;
  // for a CSV text the key of its LayoutText (workbook/csvworkbook.h), since
  // its one sheet is named as the file.
  const std::string& LayoutKey() const { return layoutKey_; }

  // A CSV text's one sheet is named as its file, so rules stored for its
  // layout from a file of another name name that file's sheet: here a rule
  // that names a sheet is made to name this one, so the next file of a
  // supplier finds its rules working. A workbook's rules stay as stored.
  void AdoptStoredRule(TImportRule& rule) const;

 private:
  std::unique_ptr<TSpreadSheetFile> reader_;
  TSheetTexts texts_;
  bool formatted_ = false;
  std::string layoutKey_;
};

}  // namespace sp
