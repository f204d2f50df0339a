// The reader of CSV texts into the cell model: one sheet, named as the file
// without its extension (as spreadsheet programs name it; "Arbeitsblatt1"
// when read from a stream), every non-empty field a text cell as written.
//
// Encoding: a byte-order mark decides (UTF-8, UTF-16 LE or BE); without one
// the text is UTF-8 when all of it is valid UTF-8, else Windows-1252. The
// separator is the one of ";", "," and tab that occurs most often, outside
// quotes, in the first line (";" wins ties, then ","). A field that starts
// with a double quote runs to the closing quote, a doubled quote inside
// standing for one and line breaks belonging to the field; what follows the
// closing quote up to the separator is kept as written. Lines end at CR LF,
// LF or CR; a last line break adds no row. Empty fields give no cell (Null
// cells with LoadNULLs).
//
// LayoutText() is what the import keys the file's rules on: the first row's
// texts, so the next file of the same layout finds them under another name.
//
// The file is read in blocks and never held whole, after its first line for
// the separator; a field is held whole, so a file of one long line is one
// long cell. A text without a mark is taken for UTF-8 until a field shows
// otherwise; when fields before it were not ASCII, the text is read again
// in Windows-1252 and every cell is delivered again in its place. More than
// 1,048,576 rows or 16,384 columns fail the load with ESpreadSheetError
// (TooLarge, at the file offset of the first field beyond), keeping what was
// read. A load splits the text on a thread of its own; the
// callbacks (OnSheet, OnCellValue, Progress) run on the calling thread. One
// caller at a time; reusable.
#pragma once

#include <string>

#include "workbook/spreadsheetfile.h"

namespace sp {

class TCsvWorkbook : public TSpreadSheetFile {
 public:
  void Reset() override;
  // "[CSV]" and the first row's texts (the first 1,024 characters of each),
  // each followed by ";", without the empty ones at its end (Windows-1252).
  // A workbook's sheet names never start with "[", so no workbook's layout
  // shares it.
  const std::string& LayoutText() const { return layoutText_; }

 protected:
  void ReadFile(const std::string& name) override;
  void ReadStream(TStream& stream) override;

 private:
  void ReadText(TStream& stream, const std::u16string& caption);

  std::string layoutText_;
};

}  // namespace sp
