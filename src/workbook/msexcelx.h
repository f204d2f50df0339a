// The reader of Office Open XML workbooks (.xlsx, .xlsm; the transitional and
// the strict namespaces alike) into the cell model, through the same content
// events as the BIFF reader and with the same values: worksheets in workbook
// order with their names (chart and dialog sheets skipped), shared strings
// (rich-text runs joined, phonetic runs left out), inline strings, numbers,
// booleans, error values as texts, the cached results of formulas, and
// date-times decided by the cell's style as in BIFF (the built-in format ids
// and IsDateTimeFormat), 1904 serials put on the 1900 scale. A cell without a
// reference follows the one before it; rows and cells may stand in any order.
// FormatIndex is the cell's style index (the "s" attribute).
//
// The file is untrusted: the zip container's limits are TZipArchive's, XML
// with a document type is refused, a shared-string index out of range gives
// an empty text (as BIFF's LABELSST), and a cell or row reference outside
// A1:XFD1048576 or not of the reference form fails the load, as does a part
// the workbook names but the archive lacks. Failures raise ESpreadSheetError
// (a bad reference: BadValue at the element's offset in the sheet part; a
// sheet the relationships lack: MissingPart); the sheets read until then stay. docs/formats/xlsx.md lists what is read.
//
// A reader is used by one thread; it may be reused, each load starting afresh.
#pragma once

#include <string>

#include "workbook/msexcel.h"

namespace sp {

class TZipArchive;

class TMSExcelX : public TCustomMSExcel {
 protected:
  void ReadFile(const std::string& name) override;
  // Reads the whole stream into memory and the archive from there.
  void ReadStream(TStream& stream) override;

 private:
  class TSheetPart;
  void ReadArchive(TZipArchive& archive);
  void DeliverCell(int32_t row, int32_t column, int32_t style, const TCellValue& value);
};

}  // namespace sp
