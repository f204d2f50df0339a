// The reader of OpenDocument spreadsheets (.ods) into the cell model: the
// tables of content.xml in document order with their names, each cell's
// value by its value type (float, percentage and currency as numbers, date
// and time as date-times, boolean, string) and otherwise its text, the
// paragraphs joined with line breaks, "text:s" as its count of spaces,
// "text:tab" and "text:line-break" as tab and line break. Repeated rows and
// columns are expanded; covered cells (the hidden part of merged cells) are
// read like any cell, since they may still hold a value. FormatIndex indexes
// the number formats of the cell's style (or its column's default style;
// workbook/opendocumentstyles.h), -1 for none.
//
// The file is untrusted: the zip container's limits are TZipArchive's, XML
// with a document type is refused; cells beyond 16,384 columns or 1,048,576
// rows are dropped (so a trailing repeat of empty rows adds nothing), and a
// workbook whose repeats would deliver more than kMaxRepeatedCells cells in
// all fails the load (TooLarge, at the end tag of the row whose repeats
// pass it, as an offset in content.xml). Failures raise ESpreadSheetError; the sheets read until then
// stay. One thread; reusable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbook/spreadsheetfile.h"

namespace sp {

class TZipArchive;

class TOpenDocumentSheets : public TSpreadSheetFile {
 public:
  static constexpr int64_t kMaxRepeatedCells = 16 * 1024 * 1024;

 protected:
  void ReadFile(const std::string& name) override;
  void ReadStream(TStream& stream) override;
  void PublishNumberFormats() override;

 private:
  class TContentPart;
  void ReadArchive(TZipArchive& archive);

  std::vector<std::string> numberFormats_;  // from the last read, until published
};

}  // namespace sp
