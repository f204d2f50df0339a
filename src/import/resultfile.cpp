/*
 * Writes the saved check result as CSV text or as an .xlsx workbook. Both forms take their cells
 * from the same row builders over resulttables.h, so the two files show the same cells. The
 * workbook is written by libxlsxwriter to a temporary file, read back into memory and removed. Its
 * bytes then replace the target through ReplaceFileAtomically, the call the CSV path also uses.
 */
#include "import/resultfile.h"

#include <xlsxwriter.h>

#include "import/resulttables.h"
#include "platform/errors.h"
#include "platform/filesys.h"
#include "support/csvfield.h"
#include "support/files.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Excel's longest cell text.
constexpr size_t kMaxCellText = 32767;

std::string CreateErrorText(const std::string& fileName) {
  return ReplaceTextAll(Ansi("Datei %s kann nicht erstellt werden"), "%s", fileName);
}

std::vector<std::string> ReportHeader() { return {kReportColumnTitles.begin(), kReportColumnTitles.end()}; }

std::vector<std::string> ReportRow(const TReportEntry& entry, const std::vector<std::string>& captions) {
  std::vector<std::string> row;
  for (size_t column = 0; column < kReportColumnTitles.size(); ++column)
    row.push_back(ReportCellText(entry, column, captions));
  return row;
}

std::vector<std::string> LineHeader() {
  std::vector<std::string> row;
  for (size_t column = 0; column < kLineColumnCount; ++column) row.emplace_back(LineColumnTitle(column));
  return row;
}

std::vector<std::string> LineRow(const TDataLineStack& line) {
  std::vector<std::string> row;
  for (size_t column = 0; column < kLineColumnCount; ++column) row.push_back(LineCellText(line, column));
  return row;
}

// One workbook being written to a file of the temporary folder; closing it
// writes the file.
class TXlsxWriter {
 public:
  // In constant_memory mode libxlsxwriter flushes a row once a later row is begun, so each sheet's
  // rows must be written in ascending order, as WriteXlsx does; a failed workbook_new_opt leaves
  // book_ null and makes no formats.
  explicit TXlsxWriter(const std::string& nativePath) {
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    book_ = workbook_new_opt(nativePath.c_str(), &options);
    if (!book_) return;
    header_ = workbook_add_format(book_);
    format_set_bold(header_);
    problem_ = workbook_add_format(book_);
    // RowMarkFill gives a colour for Problem and Note, so this dereference always has a value.
    format_set_bg_color(problem_, *RowMarkFill(TRowMark::Problem));
    note_ = workbook_add_format(book_);
    format_set_bg_color(note_, *RowMarkFill(TRowMark::Note));
  }
  // Closes a workbook that Close did not; Close nulls book_, so the workbook is never closed
  // twice.
  ~TXlsxWriter() {
    if (book_) workbook_close(book_);
  }
  TXlsxWriter(const TXlsxWriter&) = delete;
  TXlsxWriter& operator=(const TXlsxWriter&) = delete;

  bool Opened() const { return book_ != nullptr; }
  lxw_worksheet* AddSheet(const char* name) { return workbook_add_worksheet(book_, name); }

  // A row of Windows-1252 texts; every cell is written, so a fill spans the row.
  lxw_error Row(lxw_worksheet* sheet, lxw_row_t row, const std::vector<std::string>& cells, lxw_format* format) {
    for (size_t column = 0; column < cells.size(); ++column) {
      // The cut is made on the Windows-1252 text, one byte per character, so it counts characters
      // and never splits a UTF-8 sequence made by the conversion.
      const std::string text = AnsiToUtf8(std::string_view(cells[column]).substr(0, kMaxCellText));
      const lxw_error error =
          worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column), text.c_str(), format);
      if (error != LXW_NO_ERROR) return error;
    }
    return LXW_NO_ERROR;
  }
  lxw_format* Header() const { return header_; }
  // Null for an unmarked row, which is then written without a format.
  lxw_format* Fill(TRowMark mark) const {
    switch (mark) {
      case TRowMark::Problem: return problem_;
      case TRowMark::Note: return note_;
      case TRowMark::None: break;
    }
    return nullptr;
  }
  lxw_error Close() {
    const lxw_error error = workbook_close(book_);
    book_ = nullptr;
    return error;
  }

 private:
  lxw_workbook* book_ = nullptr;
  lxw_format* header_ = nullptr;
  lxw_format* problem_ = nullptr;
  lxw_format* note_ = nullptr;
};

lxw_error WriteXlsx(TXlsxWriter& book, const TResultToSave& result) {
  lxw_worksheet* report = book.AddSheet("Bericht");
  lxw_worksheet* lines = book.AddSheet("Positionen");
  if (!report || !lines) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  // Widths are set before any rows are written; of the report columns, the reason column (3) gets
  // the most room.
  worksheet_set_column(report, 0, 2, 9, nullptr);
  worksheet_set_column(report, 3, 3, 70, nullptr);
  worksheet_set_column(report, 4, 4, 36, nullptr);
  worksheet_set_column(lines, 1, static_cast<lxw_col_t>(kLineColumnCount - 1), 14, nullptr);
  worksheet_set_column(lines, 0, 0, 3, nullptr);

  // Row 1 stays blank, so the report header is row 2 and the entries start at row 3.
  lxw_error error = book.Row(report, 0, {result.Report.Summary()}, nullptr);
  if (error == LXW_NO_ERROR) error = book.Row(report, 2, ReportHeader(), book.Header());
  lxw_row_t row = 3;
  for (const TReportEntry& entry : result.Report.Entries) {
    // Checked before each entry, so an error in the header or an earlier entry stops the loop; the
    // last entry's error reaches the check before the lines header.
    if (error != LXW_NO_ERROR) return error;
    error = book.Row(report, row++, ReportRow(entry, result.Captions), book.Fill(EntryMark(entry)));
  }
  if (error == LXW_NO_ERROR) error = book.Row(lines, 0, LineHeader(), book.Header());
  // One mark per line, so marks[line] is in range for every line written; line rows start at 1,
  // under the header.
  const std::vector<TRowMark> marks = LineMarks(result.Report, result.Lines.Count());
  for (size_t line = 0; line < result.Lines.Count() && error == LXW_NO_ERROR; ++line)
    error = book.Row(lines, static_cast<lxw_row_t>(line + 1), LineRow(result.Lines[line]), book.Fill(marks[line]));
  return error;
}

void SaveXlsx(const std::string& fileName, const TResultToSave& result) {
  // A GUID in the name keeps separate saves from sharing a temporary file; the path goes to
  // libxlsxwriter in UTF-8.
  const std::string temporary = TempFolder("report") + NewGuidText() + ".xlsx";
  const std::string nativeTemporary = AnsiToUtf8(temporary);
  std::string bytes;
  lxw_error error = LXW_ERROR_CREATING_XLSX_FILE;
  {
    TXlsxWriter book(nativeTemporary);
    if (book.Opened()) {
      error = WriteXlsx(book, result);
      const lxw_error closed = book.Close();
      // A close error counts only when writing succeeded, so the first error is the one reported.
      if (error == LXW_NO_ERROR) error = closed;
    }
  }
  // The temporary file is read only after a clean close and is removed in every case; a nonzero
  // ReadWholeFile result is taken as failure.
  const int read = error == LXW_NO_ERROR ? ReadWholeFile(nativeTemporary, bytes) : 0;
  RemoveFile(nativeTemporary);
  if (error != LXW_NO_ERROR) throw EFCreateError(CreateErrorText(fileName) + ": " + lxw_strerror(error));
  if (read != 0) throw EFCreateError(CreateErrorText(fileName));
  // Every failure throws before this line, so the old file is left as it was.
  ReplaceFileAtomically(fileName, bytes);
}

}  // namespace

TResultFileFormat ResultFileFormatOf(std::string_view fileName) {
  // "Bericht.XLSX" gives Xlsx; "Bericht.csv" or a name without extension gives Csv.
  return SameText(ExtractFileExt(fileName), ".xlsx") ? TResultFileFormat::Xlsx : TResultFileFormat::Csv;
}

std::string ResultCsvText(const TResultToSave& result) {
  std::string text;
  const auto row = [&text](const std::vector<std::string>& fields) {
    // Each record is quoted and divided by ";" in Windows-1252 first, and then the whole line is
    // converted to UTF-8.
    text += AnsiToUtf8(QuotedRecord(fields, ';')) + "\r\n";
  };
  row({result.Report.Summary()});
  text += "\r\n";
  row(ReportHeader());
  for (const TReportEntry& entry : result.Report.Entries) row(ReportRow(entry, result.Captions));
  text += "\r\n";
  row(LineHeader());
  for (size_t line = 0; line < result.Lines.Count(); ++line) row(LineRow(result.Lines[line]));
  return std::string(kUtf8Bom) + text;
}

void SaveResultFile(const std::string& fileName, const TResultToSave& result, TResultFileFormat format) {
  if (format == TResultFileFormat::Xlsx) {
    SaveXlsx(fileName, result);
  } else {
    ReplaceFileAtomically(fileName, ResultCsvText(result));
  }
}

}  // namespace sp
