// xlsdump [--formatted] FILE: prints every sheet and cell text of a workbook as the import
// sees it (see --help). Reads through the same readers and CellText as the
// module, with the default regional formats.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dumpoutput.h"
#include "platform/filesys.h"
#include "platform/process.h"
#include "support/batchpipe.h"
#include "support/text1252.h"
#include "workbook/cellreference.h"
#include "workbook/numberformattext.h"
#include "workbook/readerchoice.h"

namespace {

const char kHelp[] =
    "usage: xlsdump [--formatted] FILE\n"
    "\n"
    "Reads the workbook FILE (BIFF2 to BIFF8, .xlsx/.xlsm, .ods or a CSV text,\n"
    "whatever its name) and prints, in UTF-8,\n"
    "for each sheet a line\n"
    "  # sheet N \"CAPTION\" ROWSxCOLS\n"
    "(N counted from 0, ROWS and COLS the extent of the sheet's cells), then\n"
    "one line per stored cell in row-major order: the cell's reference (column\n"
    "name A..Z, AA.., row from 1, e.g. AB40), a tab and the cell's text as the\n"
    "import sees it (German formats: 1,5 and dd.mm.yyyy). In captions and texts\n"
    "backslash, tab, CR and LF are written as \\\\, \\t, \\r and \\n.\n"
    "With --formatted a number shows as its cell's number format shows it\n"
    "(00471 for 471 under \"00000\"), as the import's option \"Zahlen wie\n"
    "formatiert\" does.\n"
    "\n"
    "On a load failure the reader's error text goes to standard error and the\n"
    "exit status is 1; otherwise it is 0.\n";

// "AB40\t", the start of a cell's line: the column's name, kept per column,
// and the 1-based row, kept while the row lasts.
class TReferences {
 public:
  void Write(TDumpOutput& out, uint16_t column, int32_t row) {
    if (column >= names_.size()) names_.resize(size_t{column} + 1);
    TPiece& name = names_[column];
    if (name.length == 0) name.Assign(sp::ExcelColumnName(column));
    if (row != row_) {
      row_ = row;
      char* const end = std::to_chars(row_text_.bytes, row_text_.bytes + 15, static_cast<int64_t>(row) + 1).ptr;
      *end = '\t';
      row_text_.length = static_cast<uint8_t>(end + 1 - row_text_.bytes);
    }
    out.Short(name.bytes, name.length);
    out.Short(row_text_.bytes, row_text_.length);
  }

 private:
  struct TPiece {
    char bytes[TDumpOutput::kShort] = {};
    uint8_t length = 0;
    void Assign(std::string_view text) {
      length = static_cast<uint8_t>(text.copy(bytes, sizeof bytes));
    }
  };
  std::vector<TPiece> names_;
  TPiece row_text_;
  int32_t row_ = -1;
};

// The lines of a sheet's cells, made by two threads: a helper makes the
// lines of every second run of rows while this thread makes the others and
// writes both in order. Each thread keeps its own converted texts.
class TCellLines {
 public:
  TCellLines(const sp::TSpreadSheets& sheets, bool formatted) : sheets_(sheets), formatted_(formatted) {}

  // REQUIRES: `rows` stays unchanged (the model is read by both threads).
  void Write(TDumpOutput& out, const std::vector<sp::TSpreadSheetRow>& rows) {
    const size_t runs = (rows.size() + kRowsPerRun - 1) / kRowsPerRun;
    const auto makeOdd = [&](sp::TBatchPipe<std::string>& pipe) {
      TDumpOutput gathered(nullptr);
      TReferences references;
      for (size_t run = 1; run < runs; run += 2) {
        WriteRun(gathered, references, rows, run);
        gathered.TakeGathered(pipe.Filling());
        pipe.Pass();
      }
    };
    TReferences references;
    size_t even = 0;
    const auto writeInTurn = [&](std::string& odd) {
      if (even < runs) WriteRun(out, references, rows, even);
      even += 2;
      out.WriteThrough(odd);
      odd.clear();
    };
    sp::RunPiped<std::string>(2, makeOdd, writeInTurn);
  }

 private:
  static constexpr size_t kRowsPerRun = 512;

  void WriteRun(TDumpOutput& out, TReferences& references, const std::vector<sp::TSpreadSheetRow>& rows,
                size_t run) const {
    const size_t end = std::min(rows.size(), (run + 1) * kRowsPerRun);
    for (size_t r = run * kRowsPerRun; r < end; ++r)
      for (const auto& entry : rows[r].Cols().Entries()) {
        references.Write(out, entry.Column, rows[r].Index());
        if (formatted_) out.Escaped(sp::NumberFormatText(entry.Value, sheets_.NumberFormat(entry.FormatIndex)));
        else out.CellText(entry.Value);
        out.Char('\n');
      }
  }

  const sp::TSpreadSheets& sheets_;
  const bool formatted_;
};

}  // namespace

int main(int argc, char** argv) {
  sp::UseBinaryStandardOutput();
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  const bool formatted = argc >= 2 && std::string_view(argv[1]) == "--formatted";
  if (argc != (formatted ? 3 : 2)) {
    std::fputs(kHelp, stderr);
    return 2;
  }
  const std::string name = sp::Utf8ToAnsi(argv[argc - 1]);
  std::unique_ptr<sp::TSpreadSheetFile> reader;
  try {
    reader = sp::CreateReaderFor(name);
    reader->LoadFromFile(name);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", sp::AnsiToUtf8(error.what()).c_str());
    return 1;
  }
  // The dump is written after the load in blocks of 1 MiB: a pipe of 64 KiB
  // would keep it waiting for the reader at every block.
  sp::WidenPipe(fileno(stdout), 1 << 20);
  TDumpOutput out(stdout);
  const sp::TSpreadSheets& sheets = reader->Sheets();
  for (int32_t i = 0; i < sheets.Count(); ++i) {
    const sp::TSpreadSheet& sheet = sheets.Sheet(i);
    out.Raw("# sheet " + std::to_string(i) + " \"");
    out.Escaped(sp::Utf16ToAnsi(sheet.Caption));
    out.Raw("\" " + std::to_string(sheet.Cells.RowCount()) + "x" + std::to_string(sheet.Cells.ColCount()) + "\n");
    TCellLines lines(sheets, formatted);
    lines.Write(out, sheet.Cells.Rows());
  }
  // Ends without taking the cell model apart: freeing a million text blocks
  // one by one would cost a fifth of the run, and the process ends anyway.
  std::_Exit(out.Flush() ? 0 : 1);
}
