// The base of every workbook reader. A reader never writes into sheets
// itself: it raises the content events below, and the default handlers,
// installed by Reset() wherever no handler is assigned, turn them into the
// sheets of Sheets(). A user who assigns a handler receives that content
// instead, and the model is not filled with it.
//
// Event parameters: sheet numbers are positions in Sheets(); the default
// handlers reach a sheet through TSpreadSheets::Items, so a negative number
// means sheet 0 and a number at or beyond the count appends a sheet.
//
// Loading: LoadFromFile checks the name ("File is not defined.", "File is not
// exists."; the earlier content then stays), stores it in FileName, resets
// and lets the reader read. LoadFromStream resets and reads the stream.
// Failures are sp::Exception subclasses; what was stored until then stays.
// A load reports to Progress (when set) how far it has read: bytes of the
// stream for BIFF, packed bytes of the parts read for zip archives,
// characters of the text for CSV.
// The reader owns its sheets; it is not thread-safe and not copyable (the
// default handlers are bound to it).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/errors.h"
#include "platform/stream.h"
#include "support/progress.h"
#include "support/readfault.h"
#include "workbook/spreadsheet.h"
#include "workbook/widetext.h"

namespace sp {

// Every failure of a reader is an ESpreadSheetError, EStreamError or
// ECompoundError (a damaged file) or one of these kinds, which tell the user
// what else went wrong: no file to read ("File is not defined.", "File is not
// exists."), a file of no format the readers know, a workbook encrypted with
// a password. EFOpenError carries the errno of a file that could not be
// opened.
//
// Beside its text an ESpreadSheetError says where the file is damaged
// (TReadFault). Offsets are bytes from the start of: the workbook stream for
// BIFF (the file itself for a plain BIFF stream, the compound document's
// "Workbook" or "Book" stream otherwise; Part stays empty); the unpacked zip
// member that Part names for .xlsx and .ods; the file for CSV.
class ESpreadSheetError : public Exception, public TReadFault {
 public:
  explicit ESpreadSheetError(std::string message, TReadFaultKind kind = TReadFaultKind::None,
                             int64_t offset = kNoOffset, std::string part = {})
      : Exception(std::move(message)), TReadFault(kind, offset, std::move(part)) {}
};
class EWorkbookMissing : public ESpreadSheetError { using ESpreadSheetError::ESpreadSheetError; };
class EWorkbookFormatError : public ESpreadSheetError { using ESpreadSheetError::ESpreadSheetError; };
class EWorkbookEncrypted : public ESpreadSheetError { using ESpreadSheetError::ESpreadSheetError; };

// The sheet size of today's spreadsheet programs, which the readers of
// .xlsx, .ods and CSV files hold to.
inline constexpr int32_t kMaxSheetColumns = 16384;
inline constexpr int32_t kMaxSheetRows = 1048576;

class TCustomSpreadSheetFile;

struct TRecordHeader {
  uint16_t Type;
  uint16_t Length;
};

using TOnColumnWidth = std::function<void(TCustomSpreadSheetFile& sender, int32_t sheetNo, int32_t columnNo, int32_t width)>;
using TOnRowHeight = std::function<void(TCustomSpreadSheetFile& sender, int32_t sheetNo, int32_t rowNo, int32_t height)>;
using TOnDimensions = std::function<void(TCustomSpreadSheetFile& sender, int32_t sheetNo, int32_t firstRow,
                                         int32_t lastRow, int32_t firstColumn, int32_t lastColumn)>;
using TOnCellValue = std::function<void(TCustomSpreadSheetFile& sender, int32_t sheetNo, int32_t row, int32_t column,
                                        int32_t formatIndex, const TCellValue& value, TAlignment alignment)>;
using TOnGetCellValue =
    std::function<void(TCustomSpreadSheetFile& sender, int32_t sheetNo, int32_t row, int32_t column, TCellValue& value)>;
using TOnSheet = std::function<void(TCustomSpreadSheetFile& sender, const std::u16string& caption, int32_t index, bool& skip)>;
// `data` is the record's body as read (empty for a record that reads its own body).
using TOnRecord = std::function<void(TCustomSpreadSheetFile& sender, const TRecordHeader& header, std::span<const uint8_t> data)>;
using TErrorParseRecord = std::function<void(TCustomSpreadSheetFile& sender, const Exception& error, bool& abort)>;

class TCustomSpreadSheetFile {
 public:
  TCustomSpreadSheetFile() = default;
  virtual ~TCustomSpreadSheetFile() = default;
  TCustomSpreadSheetFile(const TCustomSpreadSheetFile&) = delete;
  TCustomSpreadSheetFile& operator=(const TCustomSpreadSheetFile&) = delete;

  // `name` is Windows-1252 text.
  virtual void LoadFromFile(const std::string& name) = 0;
  virtual void LoadFromStream(TStream& stream) = 0;

  // The value at (row, column) of sheet `sheetNo`, as OnGetCellValue gives it
  // (Null when no handler is assigned).
  TCellValue GetCellValue(int32_t sheetNo, int32_t row, int32_t column);

  std::string FileName;  // the file last loaded
  bool LoadNULLs = false;
  TSMRange Range;
  IProgress* Progress = nullptr;  // not owned

  TOnColumnWidth OnColumnWidth;
  TOnRowHeight OnRowHeight;
  TOnDimensions OnDimensions;
  TOnCellValue OnCellValue;
  TOnGetCellValue OnGetCellValue;
  TOnSheet OnSheet;
  TOnRecord OnRecord;
  TErrorParseRecord OnErrorProcess;
};

class TSpreadSheetFile : public TCustomSpreadSheetFile {
 public:
  TSpreadSheets& Sheets() { return sheets_; }
  const TSpreadSheets& Sheets() const { return sheets_; }

  // Frees all sheets, then installs the default handler of OnDimensions,
  // OnCellValue, OnGetCellValue, OnSheet and OnColumnWidth where none is
  // assigned. Readers extend it with their own reset, base first.
  virtual void Reset();

  void LoadFromFile(const std::string& name) override;
  void LoadFromStream(TStream& stream) override;

 protected:
  // The reader's part of a load, after the checks and Reset().
  virtual void ReadFile(const std::string& name) = 0;
  virtual void ReadStream(TStream& stream) = 0;
  // After the reader's part, also when it failed: hands the number formats
  // read to Sheets().SetNumberFormats. Readers without formats leave it.
  virtual void PublishNumberFormats() {}
  // Opens the named file for reading; the caller owns the descriptor. Raises
  // EFOpenError "Cannot open file "<name>". <reason>" when it cannot.
  static int OpenForReading(const std::string& name);

 private:
  // Runs the reader's part, then PublishNumberFormats.
  template <typename Read>
  void ReadThenPublish(Read read);

  TSpreadSheets sheets_;
};

}  // namespace sp
