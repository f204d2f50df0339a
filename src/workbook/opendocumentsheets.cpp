/*
 * Reads an OpenDocument spreadsheet from its zip container. styles.xml is fed first to a
 * TOpenDocumentStyles, and then content.xml is streamed through TContentPart, which passes the
 * automatic-styles subtree to that same styles object and turns the table rows into OnSheet and
 * OnCellValue callbacks. A row's cells are buffered and delivered only at the row's end tag, so a
 * repeated row sends its buffered cells once per repetition. The number format codes the styles
 * collected are moved into numberFormats_ when ReadArchive ends, whether it returns or throws.
 * PublishNumberFormats later hands them to Sheets().
 */
#include "workbook/opendocumentsheets.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "support/text1252.h"
#include "workbook/opendocumentstyles.h"
#include "workbook/xmlstream.h"
#include "workbook/xmlvalues.h"
#include "workbook/ziparchive.h"

namespace sp {

namespace {

// The value-type and value attributes of a cell are looked up in this namespace, so a same-named
// attribute from another namespace, such as LibreOffice's calcext value type, is not taken.
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";

// A repeat count as written; 1 when absent or not a positive number.
int64_t RepeatCount(std::string_view text) {
  // Any parse failure gives 1: an empty text, trailing characters, a leading "+", or a value out
  // of int64 range. For example "3" gives 3, while "3x", "0" and "-2" each give 1.
  int64_t count = 1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count >= 1 ? count : 1;
}

}  // namespace

// The content.xml handler. It keeps the position in the current sheet (row, column, repeats) and
// the state of the cell being read, and it delivers cells through the reader's callbacks.
class TOpenDocumentSheets::TContentPart : public TXmlHandler {
 public:
  // Both references are held, not copied; the reader and the styles must outlive this handler.
  TContentPart(TOpenDocumentSheets& reader, TOpenDocumentStyles& styles) : reader_(reader), styles_(styles) {}

  void StartElement(std::string_view name, const TXmlAttributes& a) override;
  void EndElement(std::string_view name) override;
  // Text goes to the styles while inside automatic-styles. Cell text is kept only inside a
  // paragraph of a cell and outside an annotation, so text lying directly in the cell element is
  // dropped.
  void Text(std::string_view text) override {
    if (styleDepth_ > 0) styles_.Text(text);
    if (paragraphDepth_ > 0 && inCell_ && !inAnnotation_) text_.append(text);
  }

 private:
  // One cell, or a run of repeated cells, of the current row. Its column and repeat are already
  // clipped to kMaxSheetColumns.
  struct TBufferedCell {
    int32_t column;
    int64_t repeat;
    int32_t formatIndex;
    TCellValue value;
  };
  void StartCell(const TXmlAttributes& a);
  void EndCell();
  void EndRow();

  TOpenDocumentSheets& reader_;
  TOpenDocumentStyles& styles_;
  int32_t styleDepth_ = 0;  // inside the automatic styles
  // The format index of the column's default cell style, by column.
  std::vector<int32_t> columnFormats_;
  // Counts every top-level table, including skipped ones; it is -1 before the first.
  int32_t sheetIndex_ = -1;
  bool reading_ = false;  // in a table that is read (not skipped)
  // The nesting depth of table elements. Only depth 1 is a sheet that is read.
  int32_t tableDepth_ = 0;
  // The next row number, capped at kMaxSheetRows; it is reset at each sheet.
  int64_t row_ = 0;
  int64_t rowRepeat_ = 1;
  // The next column in the row, capped at kMaxSheetColumns. Every cell advances it by its repeat
  // count, including cells that are dropped.
  int64_t column_ = 0;
  // Cells delivered by repeating rows or cells, summed over every sheet of this read and checked
  // against kMaxRepeatedCells.
  int64_t delivered_ = 0;
  std::vector<TBufferedCell> rowCells_;
  // The cell being read.
  bool inCell_ = false;
  bool inAnnotation_ = false;
  // The repeat count as written, unclipped; EndCell clips it.
  int64_t cellRepeat_ = 1;
  TCellValue typedValue_;
  // Whether typedValue_ holds the cell's value. When false, the paragraph text (or Null) is used
  // instead.
  bool typed_ = false;
  int32_t formatIndex_ = -1;
  int32_t paragraphDepth_ = 0;
  // Top-level paragraphs seen in the cell. Every one after the first is preceded by a line break.
  int32_t paragraphs_ = 0;
  // The cell's text in UTF-8, converted to UTF-16 only in EndCell.
  std::string text_;
};

void TOpenDocumentSheets::TContentPart::StartElement(std::string_view name, const TXmlAttributes& a) {
  // Once inside automatic-styles, every element (nested ones too) goes to the styles. The depth
  // counter lets EndElement send the matching end tags there as well.
  if (styleDepth_ > 0 || name == "automatic-styles") {
    ++styleDepth_;
    styles_.StartElement(name, a);
    return;
  }
  if (name == "table") {
    // Tables inside a table (in shapes) are not sheets.
    if (tableDepth_++ > 0) return;
    ++sheetIndex_;
    bool skip = false;
    // The callback may set skip. The table is then still counted in sheetIndex_, but its cells are
    // ignored.
    if (reader_.OnSheet) reader_.OnSheet(reader_, Utf8ToUtf16(a.Value("name")), sheetIndex_, skip);
    reading_ = !skip;
    row_ = 0;
    columnFormats_.clear();
    return;
  }
  // Elements outside a read top-level table carry nothing for the cells.
  if (!reading_ || tableDepth_ != 1) return;
  if (inCell_) {
    // An annotation's content is excluded from the cell text until its end tag clears the flag.
    if (name == "annotation") inAnnotation_ = true;
    if (inAnnotation_) return;
    if (name == "p" || name == "h") {
      // Only a top-level paragraph adds a break. For example, paragraphs "a" and "b" give "a\nb",
      // while a paragraph nested inside another adds none.
      if (paragraphDepth_++ == 0 && paragraphs_++ > 0) text_ += '\n';
    } else if (paragraphDepth_ > 0 && name == "s") {
      // The space count is capped per element, so c="3" gives three spaces and a huge count gives
      // 65536.
      const int64_t spaces = std::min<int64_t>(RepeatCount(a.Value("c")), 65536);
      text_.append(static_cast<size_t>(spaces), ' ');
    } else if (paragraphDepth_ > 0 && name == "tab") {
      text_ += '\t';
    } else if (paragraphDepth_ > 0 && name == "line-break") {
      text_ += '\n';
    }
  } else if (name == "table-cell" || name == "covered-table-cell") {
    StartCell(a);
  } else if (name == "table-column") {
    // The repeat is clipped so that columnFormats_ never holds more than kMaxSheetColumns entries.
    // Once that is full, further columns add nothing.
    const size_t repeat = static_cast<size_t>(
        std::min<int64_t>(RepeatCount(a.Value("number-columns-repeated")), kMaxSheetColumns - columnFormats_.size()));
    columnFormats_.insert(columnFormats_.end(), repeat, styles_.FormatIndexOf(a.Value("default-cell-style-name")));
  } else if (name == "table-row") {
    // Each row starts at column 0 with no buffered cells.
    rowRepeat_ = RepeatCount(a.Value("number-rows-repeated"));
    column_ = 0;
    rowCells_.clear();
  }
}

void TOpenDocumentSheets::TContentPart::EndElement(std::string_view name) {
  if (styleDepth_ > 0) {
    --styleDepth_;
    styles_.EndElement(name);
    return;
  }
  if (name == "table") {
    // Reading stops only when the top-level table closes, not a nested one.
    if (--tableDepth_ == 0) reading_ = false;
    return;
  }
  if (!reading_ || tableDepth_ != 1) return;
  // The paragraph depth is decremented under the same conditions that incremented it in
  // StartElement, so annotations and nested tables cannot unbalance it.
  if (inCell_ && name == "annotation") inAnnotation_ = false;
  else if (inCell_ && !inAnnotation_ && (name == "p" || name == "h")) --paragraphDepth_;
  else if (name == "table-cell" || name == "covered-table-cell") EndCell();
  else if (name == "table-row") EndRow();
}

// Resets all per-cell state. Covered cells take this path like ordinary cells.
void TOpenDocumentSheets::TContentPart::StartCell(const TXmlAttributes& a) {
  inCell_ = true;
  cellRepeat_ = RepeatCount(a.Value("number-columns-repeated"));
  paragraphDepth_ = paragraphs_ = 0;
  text_.clear();
  typed_ = false;
  typedValue_ = TCellValue();
  bool styled = false;
  const std::string_view style = a.Value("style-name", &styled);
  // The cell's own style wins. Otherwise the column's default style is used, and -1 for a column
  // beyond the declared columns.
  if (styled) formatIndex_ = styles_.FormatIndexOf(style);
  else formatIndex_ = column_ < static_cast<int64_t>(columnFormats_.size()) ? columnFormats_[static_cast<size_t>(column_)] : -1;
  // LibreOffice adds its own value type (calcext), "error" for error values,
  // whose text is then in the paragraphs.
  const std::string_view type = a.Value(kOffice, "value-type");
  double number;
  // A value that fails to parse leaves typed_ false, so the cell falls back to its paragraph text.
  if (type == "float" || type == "percentage" || type == "currency") {
    typed_ = ParseXmlNumber(a.Value(kOffice, "value"), number);
    if (typed_) typedValue_ = TCellValue::Number(number);
  } else if (type == "date") {
    typed_ = ParseIsoDateTime(a.Value(kOffice, "date-value"), number);
    if (typed_) typedValue_ = TCellValue::DateTime(number);
  } else if (type == "time") {
    typed_ = ParseIsoDuration(a.Value(kOffice, "time-value"), number);
    if (typed_) typedValue_ = TCellValue::DateTime(number);
  } else if (type == "boolean") {
    const std::string_view value = a.Value(kOffice, "boolean-value");
    // Any boolean-value other than "true" or "1" reads as false, including an absent one.
    typed_ = true;
    typedValue_ = TCellValue::Boolean(value == "true" || value == "1");
  } else if (type == "string") {
    const std::string_view value = a.Value(kOffice, "string-value");
    // An empty or absent string-value leaves the cell to its paragraph text.
    if (!value.empty()) {
      typed_ = true;
      typedValue_ = TCellValue::Text(Utf8ToUtf16(value));
    }
  }
}

void TOpenDocumentSheets::TContentPart::EndCell() {
  // Ends the annotation state too, so a cell end that was never matched by an annotation end
  // cannot carry it into the next cell.
  inCell_ = inAnnotation_ = false;
  // An empty text (an empty-string formula result) gives no cell, as in BIFF.
  TCellValue value = typed_ ? typedValue_ : !text_.empty() ? TCellValue::Text(Utf8ToUtf16(text_)) : TCellValue();
  // The cell is kept only if it starts inside the sheet's columns and is non-null, or if the
  // reader asked for nulls.
  if (column_ < kMaxSheetColumns && (!value.IsNull() || reader_.LoadNULLs)) {
    // Clips the run at the last column. For example, with a limit of 16384, column_ 16380 and
    // cellRepeat_ 10 give a repeat of 4.
    const int64_t repeat = std::min<int64_t>(cellRepeat_, kMaxSheetColumns - column_);
    rowCells_.push_back({static_cast<int32_t>(column_), repeat, formatIndex_, std::move(value)});
  }
  // Advances by the full repeat, so a run of empty cells still moves the following cells to their
  // right columns.
  column_ = std::min<int64_t>(column_ + cellRepeat_, kMaxSheetColumns);
}

void TOpenDocumentSheets::TContentPart::EndRow() {
  // Clips the repeat to the rows left. For example, with a limit of 1048576, row_ 1048570 and
  // rowRepeat_ 100 give 6 rows.
  const int64_t rows = std::min<int64_t>(rowRepeat_, kMaxSheetRows - std::min<int64_t>(row_, kMaxSheetRows));
  if (!rowCells_.empty() && rows > 0) {
    int64_t cells = 0;
    for (const TBufferedCell& cell : rowCells_) cells += cell.repeat;
    // Only rows that repeat something are counted. A plain row counts nothing. A row repeated 1000
    // times with cells whose repeats sum to 2 adds 2000. The limit is checked before any cell of
    // this row is delivered.
    if (rows > 1 || cells > static_cast<int64_t>(rowCells_.size())) {
      delivered_ += rows * cells;
      if (delivered_ > kMaxRepeatedCells)
        throw ESpreadSheetError("The spreadsheet repeats its cells more often than a workbook can hold",
                                TReadFaultKind::TooLarge);
    }
    // Delivers row by row, then cell by cell, then column by column. Every call passes left
    // justification.
    for (int64_t r = row_; r < row_ + rows; ++r)
      for (const TBufferedCell& cell : rowCells_)
        for (int64_t c = cell.column; c < cell.column + cell.repeat; ++c)
          if (reader_.OnCellValue)
            reader_.OnCellValue(reader_, sheetIndex_, static_cast<int32_t>(r), static_cast<int32_t>(c), cell.formatIndex, cell.value,
                                taLeftJustify);
  }
  // Advances even for an empty row, so later rows keep their numbers.
  row_ = std::min<int64_t>(row_ + rowRepeat_, kMaxSheetRows);
  rowCells_.clear();
}

void TOpenDocumentSheets::PublishNumberFormats() {
  // Hands the codes from the last read to the sheets. Clearing after the move leaves
  // numberFormats_ definitely empty.
  Sheets().SetNumberFormats(std::move(numberFormats_));
  numberFormats_.clear();
}

void TOpenDocumentSheets::ReadFile(const std::string& name) {
  TZipArchive archive(OpenForReading(name));
  ReadArchive(archive);
}

void TOpenDocumentSheets::ReadStream(TStream& stream) {
  // Rewinds first, so the whole stream is read into the archive wherever its position was.
  stream.SetPosition(0);
  TZipArchive archive(stream.ReadRest());
  ReadArchive(archive);
}

void TOpenDocumentSheets::ReadArchive(TZipArchive& archive) {
  archive.ReportProgress(Progress);
  TOpenDocumentStyles styles;
  // The number formats are handed over however the reading ends.
  struct THandOver {
    TOpenDocumentStyles& styles;
    std::vector<std::string>& formats;
    ~THandOver() { formats.swap(styles.Codes()); }
  } handOver{styles, numberFormats_};
  // styles.xml is optional. When present, it is read before content.xml.
  if (archive.Contains("styles.xml")) {
    TXmlStream xml(styles, "styles.xml");
    archive.ReadPart("styles.xml", [&](std::string_view piece) { xml.Feed(piece); });
    xml.Finish();
  }
  TContentPart content(*this, styles);
  TXmlStream xml(content, "content.xml");
  archive.ReadPart("content.xml", [&](std::string_view piece) { xml.Feed(piece); });
  xml.Finish();
  archive.CompleteProgress();
}

}  // namespace sp
