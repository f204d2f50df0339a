// "Bericht speichern": the result of a check as CSV and as .xlsx, read back
// through the workbook readers the import itself uses.
#include "import/resultfile.h"

#include <gtest/gtest.h>

#include "import/resulttables.h"
#include "platform/errors.h"
#include "platform/filesys.h"
#include "support/text1252.h"
#include "testing/scratchfolder.h"
#include "workbook/readerchoice.h"
#include "workbook/spreadsheet.h"
#include "workbook/spreadsheetfile.h"

namespace sp {
namespace {

// Three lines: found, not found, a price converted; a sum row ignored.
struct TCheckedResult {
  TCheckedResult() {
    // The stack's order is not the order of the saved columns. The CSV puts index 8 ("Lang;text")
    // last as Langtext, index 10 ("0,35") under Preis and index 9 ("19,00") under Steuer. The
    // quotes and the semicolon here exercise the CSV quoting.
    TDataLineStack found = {"*", "17", "1", "2", "St", "Schraube \"M8\"", "", "A-1", "Lang;text", "19,00", "0,35", ""};
    // Passed through Ansi like the caption. The CSV expects it as UTF-8 and the xlsx reader gives
    // it back equal to Ansi("Dübel").
    TDataLineStack missing = {"", "", "2", "1", "", Ansi("Dübel"), "", "X-9", "", "19,00", "", ""};
    TDataLineStack converted = {"", "", "3", "4", "", "Mutter", "", "", "", "19,00", "12,50", ""};
    lines.Add(found);
    lines.Add(missing);
    lines.Add(converted);
    // Each entry covers the single row number and refers to caption 0. The CSV shows "1" in the
    // Regel column for all of them, in line with rule texts counting from one.
    const auto row = [](int32_t number, TReportReason reason, size_t line, TArticleMatch article) {
      TReportEntry entry;
      entry.Reason = reason;
      entry.Sheet = 0;
      entry.FirstRow = entry.LastRow = number;
      entry.Line = line;
      entry.Article = article;
      return entry;
    };
    report.Entries = {row(2, TReportReason::Transferred, 1, TArticleMatch::ByArticleNumber),
                      row(3, TReportReason::Transferred, 2, TArticleMatch::NotFound),
                      row(4, TReportReason::Transferred, 3, TArticleMatch::ByDescription),
                      row(4, TReportReason::NumberValue, 3, TArticleMatch::None),
                      row(5, TReportReason::IgnoreWord, 0, TArticleMatch::None)};
    // Field, Detail and Converted fill the text "Preis «12.50» ist im Format mit Dezimalpunkt,
    // übernommen als «12,50»".
    report.Entries[3].Field = "Preis";
    report.Entries[3].Detail = "12.50";
    report.Entries[3].NumberIssues = 4;  // a decimal point
    report.Entries[3].Converted = "12,50";
    report.Entries[4].Detail = "Summe";
    // These counters appear in the summary in this order. ArticlesFound is 2 because it counts
    // both the article number match and the description match.
    report.Lines = 3;
    report.ArticlesFound = 2;
    report.ArticlesNotFound = 1;
    report.RowsIgnored = 1;
    report.NumbersConverted = 1;
  }
  // The captions are indexed by each entry's Sheet, so sheet 0 appears as "Angebot Ü" in the
  // Tabelle column.
  TResultToSave ToSave() const { return {lines, report, captions}; }

  TDXFDataStack lines;
  TTransferReport report;
  std::vector<std::string> captions = {Ansi("Angebot Ü")};
};

// Only the last path part's extension counts, in any letter case. A ".xlsx" in a folder name, or
// no extension at all, gives Csv.
TEST(ResultFile, TheTypeFollowsTheExtension) {
  EXPECT_EQ(ResultFileFormatOf("a/Bericht.XLSX"), TResultFileFormat::Xlsx);
  EXPECT_EQ(ResultFileFormatOf("a/Bericht.csv"), TResultFileFormat::Csv);
  EXPECT_EQ(ResultFileFormatOf("a.xlsx/Bericht"), TResultFileFormat::Csv);
}

TEST(ResultFile, LinesMarkedByTheirEntries) {
  const TCheckedResult result;
  EXPECT_EQ(LineMarks(result.report, 3), (std::vector<TRowMark>{TRowMark::None, TRowMark::Problem, TRowMark::Note}));
  TTransferReport outside;
  outside.Entries.resize(1);
  outside.Entries[0].FirstRow = 11;
  outside.Entries[0].LastRow = 12;
  outside.Entries[0].Line = 4;
  outside.Entries[0].Article = TArticleMatch::NotFound;
  EXPECT_EQ(LineMarks(outside, 5),
            (std::vector<TRowMark>{TRowMark::None, TRowMark::None, TRowMark::None, TRowMark::Problem,
                                   TRowMark::Problem}));
}

// None has no fill at all rather than a fill value.
TEST(ResultFile, MarksHaveTheirFills) {
  EXPECT_EQ(RowMarkFill(TRowMark::Problem), 0xFFC7CEu);
  EXPECT_EQ(RowMarkFill(TRowMark::Note), 0xFFEB9Cu);
  EXPECT_EQ(RowMarkFill(TRowMark::None), std::nullopt);
}

// Only the faults of rules, not findings about rows or adapted rules.
TEST(ResultFile, RuleFaultsNameTheirRule) {
  TTransferReport report = TCheckedResult().report;
  const auto fault = [](TReportReason reason, int32_t rule, const char* detail) {
    TReportEntry entry;
    entry.Reason = reason;
    entry.Rule = rule;
    entry.Detail = detail;
    entry.Field = "Menge";
    return entry;
  };
  // Inserted among the transfer entries, so the output order follows the entries. Rule 0 is
  // printed as "Regel 1", and this text includes the field in parentheses.
  report.Entries.insert(report.Entries.begin() + 1, fault(TReportReason::NoSuchColumn, 0, "Z"));
  // A layout change with rule -1 is an adapted rule and yields no text.
  report.Entries.push_back(fault(TReportReason::LayoutChanged, -1, "Spalte verschoben"));
  // Rule 2 is printed as "Regel 3". A missing sheet's text leaves out the field even though Field
  // is set.
  report.Entries.push_back(fault(TReportReason::NoSuchSheet, 2, "Fehlt"));
  EXPECT_EQ(RuleFaultTexts(report), (std::vector<std::string>{Ansi("Regel 1: Spalte «Z» gibt es nicht (Menge)"),
                                                              Ansi("Regel 3: Tabelle «Fehlt» gibt es nicht")}));
  // Transfer findings, ignored rows and number conversions are not rule faults, so the list is
  // empty.
  EXPECT_TRUE(RuleFaultTexts(TCheckedResult().report).empty());
}

TEST(ResultFile, CsvIsUtf8WithSemicolonsAndTheTabsColumns) {
  const TCheckedResult result;
  // The layout is a UTF-8 byte order mark, then the summary, a blank line, the report table, a
  // blank line and the lines table. Every field is quoted, fields are separated by semicolons,
  // each line ends with CR LF, and inner quotes are doubled. The ignored row's Artikel cell stays
  // empty.
  const std::string text = ResultCsvText(result.ToSave());
  const std::string expected =
      "\xEF\xBB\xBF"
      "\"Zeilen: 3, Artikel gefunden: 2, nicht gefunden: 1, Quellzeilen ignoriert: 1, Zahlen umgewandelt: 1\"\r\n"
      "\r\n"
      "\"Regel\";\"Tabelle\";\"Zeile\";\"Ergebnis\";\"Artikel\"\r\n"
      "\"1\";\"Angebot Ü\";\"2\";\"übernommen als Zeile 1\";\"Artikel gefunden über Artikelnummer\"\r\n"
      "\"1\";\"Angebot Ü\";\"3\";\"übernommen als Zeile 2\";\"Artikel nicht gefunden\"\r\n"
      "\"1\";\"Angebot Ü\";\"4\";\"übernommen als Zeile 3\";\"Artikel gefunden über Bezeichnung\"\r\n"
      "\"1\";\"Angebot Ü\";\"4\";\"Preis «12.50» ist im Format mit Dezimalpunkt, übernommen als «12,50»\";\"\"\r\n"
      "\"1\";\"Angebot Ü\";\"5\";\"ignoriert: Wort «Summe»\";\"\"\r\n"
      "\r\n"
      "\"Gefunden\";\"Artikel\";\"Pos.\";\"Stück\";\"Einheit\";\"Bezeichnung1\";\"Bezeichnung2\";\"Artikelnummer\";"
      "\"Preis\";\"Steuer\";\"Rabatt\";\"Langtext\"\r\n"
      "\"*\";\"17\";\"1\";\"2\";\"St\";\"Schraube \"\"M8\"\"\";\"\";\"A-1\";\"0,35\";\"19,00\";\"\";\"Lang;text\"\r\n"
      "\"\";\"\";\"2\";\"1\";\"\";\"Dübel\";\"\";\"X-9\";\"\";\"19,00\";\"\";\"\"\r\n"
      "\"\";\"\";\"3\";\"4\";\"\";\"Mutter\";\"\";\"\";\"12,50\";\"19,00\";\"\";\"\"\r\n";
  EXPECT_EQ(text, expected);
}

// Written, read back by the import's own reader: the two sheets with the
// tab's texts, each row with a finding in the fill of its mark.
TEST(ResultFile, XlsxHoldsBothTablesAndFillsTheRowsWithFindings) {
  TScratchFolder folder;
  const TCheckedResult result;
  const std::string fileName = folder / "Bericht.xlsx";
  // Gives the target other content first, so reading it back shows that saving replaces an
  // existing file.
  ASSERT_EQ(ReplaceFileContent(fileName, "alt"), 0);
  SaveResultFile(fileName, result.ToSave(), TResultFileFormat::Xlsx);

  // Picks the reader by the file the same way the import does, so the test depends on that reader
  // accepting what the save wrote.
  const std::unique_ptr<TSpreadSheetFile> reader = CreateReaderFor(fileName);
  reader->LoadFromFile(fileName);
  const TSpreadSheets& sheets = reader->Sheets();
  ASSERT_EQ(sheets.Count(), 2);
  EXPECT_EQ(sheets.Sheet(0).Caption, u"Bericht");
  EXPECT_EQ(sheets.Sheet(1).Caption, u"Positionen");
  // Column and row are zero-based. The UTF-16 cell text is turned back into Ansi to compare it
  // with the Ansi expectations.
  const auto text = [&](int sheet, int column, int row) {
    return Utf16ToAnsi(sheets.Sheet(sheet).Cells.GetCell(column, row).AsText());
  };
  // The format of a cell that holds a text: the report's sheet, the lines' description.
  const auto fill = [&](int sheet, int row) {
    // Column 1 (Tabelle) on the report sheet and column 5 (Bezeichnung1) on the lines sheet always
    // hold text. A missing cell yields -1.
    const TSMICell* cell = sheets.Sheet(sheet).Cells.Cell(sheet == 0 ? 1 : 5, row);
    return cell ? cell->FormatIndex : -1;
  };
  // Report sheet: summary in row 0, row 1 empty, header in row 2, entries from row 3, so the
  // converted price is row 6. Lines sheet: header in row 0, lines from row 1.
  EXPECT_EQ(text(0, 0, 0), result.report.Summary());
  EXPECT_EQ(text(0, 3, 2), "Ergebnis");
  EXPECT_EQ(text(0, 3, 6), Ansi("Preis «12.50» ist im Format mit Dezimalpunkt, übernommen als «12,50»"));
  EXPECT_EQ(text(0, 1, 3), Ansi("Angebot Ü"));
  EXPECT_EQ(text(1, 5, 0), "Bezeichnung1");
  EXPECT_EQ(text(1, 5, 1), "Schraube \"M8\"");
  EXPECT_EQ(text(1, 5, 2), Ansi("Dübel"));
  EXPECT_EQ(text(1, 11, 1), "Lang;text");
  // Report rows 3..7: plain, problem, plain, note, note; lines 1..3: plain, problem, note.
  const int plain = fill(0, 3), problem = fill(0, 4), note = fill(0, 6);
  EXPECT_NE(plain, problem);
  EXPECT_NE(plain, note);
  EXPECT_NE(problem, note);
  EXPECT_EQ((std::vector<int>{fill(0, 5), fill(0, 7), fill(1, 1), fill(1, 2), fill(1, 3)}),
            (std::vector<int>{plain, note, plain, problem, note}));
}

TEST(ResultFile, AFileThatCannotBeWrittenRaisesAndLeavesNothing) {
  TScratchFolder folder;
  const TCheckedResult result;
  for (const TResultFileFormat format : {TResultFileFormat::Csv, TResultFileFormat::Xlsx}) {
    // The folder "fehlt" does not exist. The extension is xlsx even for Csv, because the format
    // argument, not the name, decides the type here.
    const std::string fileName = folder / "fehlt/Bericht.xlsx";
    EXPECT_THROW(SaveResultFile(fileName, result.ToSave(), format), EFCreateError);
    // The failed save must not have created the missing folder.
    EXPECT_NE(QueryPath(folder / "fehlt").error, 0);
  }
}

}  // namespace
}  // namespace sp
