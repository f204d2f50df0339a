// The readers on workbooks written by independent programs (see
// fixtures/NOTES.md), against the texts the cell model defines.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/text1252.h"
#include "testing/progressrecorder.h"
#include "testing/readfault.h"
#include "workbook/cellreference.h"
#include "workbook/celltext.h"
#include "workbook/compoundfile.h"
#include "sheetdump.h"
#include "workbook/csvworkbook.h"
#include "workbook/msexcel.h"
#include "workbook/msexcelx.h"
#include "workbook/readerchoice.h"

namespace sp {
namespace {

std::string Fixture(const std::string& name) { return std::string(WORKBOOK_FIXTURES) + "/" + name; }

struct SheetShape {
  std::string caption;  // UTF-8
  int32_t rows, cols;
};

struct CellCheck {
  int32_t sheet;
  std::string ref;
  std::string text;  // UTF-8; "<none>" for no cell
};

std::string TextAt(const TMSExcel& reader, int32_t sheet, const std::string& ref) {
  const TSpreadSheetCells& cells = reader.Sheets().Sheet(sheet).Cells;
  for (const TSpreadSheetRow& row : cells.Rows())
    for (const auto& entry : row.Cols().Entries())
      if (ExcelCellReference(entry.Column, row.Index()) == ref) return AnsiToUtf8(CellText(entry.Value));
  return "<none>";
}

// What LibreOffice and gnumeric write from the same document.
const std::vector<CellCheck> kContentChecks = {
    {0, "A1", "Artikel"},        {0, "E1", "Gültig"},           {0, "A2", "Schraube M4 – verzinkt"},
    {0, "B2", "1,5"},            {0, "C2", "0,25"},             {0, "D2", "15.03.2024"},
    {0, "A3", "Mutter ? ? Größe"}, {0, "B3", "-3"},            {0, "C3", "1234567,891"},
    {0, "D3", "15.03.2024 13:45:30"}, {0, "A4", "Zeile\tmit Tab"}, {0, "B4", "1E20"},
    {0, "C4", "1E-6"},           {0, "D4", "08:30:00"},         {0, "IV4", "ganz rechts"},
    {0, "B5", "12,5"}, {0, "C5", "0,25"},        {0, "D5", "42"},
    {0, "B6", "3"},              {0, "C6", "Schraube M4 – verzinkt!"}, {0, "D6", "True"},
    {0, "E6", "#DIV/0!"},        {0, "F6", "#N/A"},             {0, "D7", "Ende"},
    {0, "AB40", "AB40"},         {0, "B7", "<none>"},           {1, "B2", "Äpfel & Birnen"},
    {1, "B3", "Zeilen\numbruch"}, {3, "A1", "?????????"},       {3, "B1", "7"},
};
const std::vector<SheetShape> kContentSheets = {
    {"Übersicht", 40, 256}, {"Preisänderung 2024", 3, 2}, {"Leer", 0, 0}, {"??????", 1, 2}};

// What SheetJS writes; its BIFF5 and earlier writers put "_" for every
// character beyond ASCII, and its BIFF2 to BIFF4 numbers carry no date format.
std::vector<CellCheck> SheetJsChecks(bool biff8, bool dates) {
  return {
      {0, "A2", biff8 ? "Bürste – weich" : "B_rste _ weich"},
      {0, "A3", biff8 ? "?-Ring ? Größe" : "_-Ring _ Gr__e"},
      {0, "B2", "2,5"},
      {0, "B3", "-17"},
      {0, "C2", dates ? "15.03.2024" : "45366"},
      {0, "C3", dates ? "15.03.2024 18:00:00" : "45366,75"},
      {0, "A4", "True"},
      {0, "B4", "False"},
      {0, "C4", "#DIV/0!"},
      {0, "A5", "3"},
      {0, "B5", "Text!"},
      {0, "C5", "#N/A"},
      {0, "D5", "12,5"},  // 0.00" mm": a length, not a date
      {0, "IV2", "1E-7"},
      {0, "AB40", biff8 ? "weit draußen" : "weit drau_en"},
  };
}

struct FixtureCase {
  std::string file;
  TExcelVersion version;
  std::vector<SheetShape> sheets;
  std::vector<CellCheck> checks;
};

TEST(Fixtures, IndependentWritersReadAsTheModelDefines) {
  std::vector<CellCheck> gnumericChecks = kContentChecks;
  gnumericChecks[25] = {0, "B7", ""};  // gnumeric stores the empty formula result as an empty text
  std::vector<CellCheck> sheetJs8 = SheetJsChecks(true, true);
  sheetJs8.push_back({1, "B3", "Öl\tund Essig"});
  std::vector<CellCheck> sheetJs5 = SheetJsChecks(false, true);
  sheetJs5.push_back({1, "B2", "_pfel"});
  const std::vector<FixtureCase> cases = {
      {"lo97_content.xls", evExcel9, kContentSheets, kContentChecks},
      {"gnumeric_biff8_content.xls", evExcel9, kContentSheets, gnumericChecks},
      {"gnumeric_biff7_content.xls", evExcel7, kContentSheets, gnumericChecks},
      {"sheetjs_biff8.xls", evExcel9, {{"Übersicht", 40, 256}, {"Preisänderung", 3, 2}, {"Leer", 0, 0}}, sheetJs8},
      {"sheetjs_biff5.xls", evExcel7, {{"_bersicht", 40, 256}, {"Preis_nderung", 3, 2}, {"Leer", 0, 0}}, sheetJs5},
      {"sheetjs_biff2.xls", evExcel2, {{"Arbeitsblatt1", 40, 256}}, SheetJsChecks(false, false)},
      {"sheetjs_biff3.xls", evExcel3, {{"Arbeitsblatt1", 40, 256}}, SheetJsChecks(false, false)},
      {"sheetjs_biff4.xls", evExcel4, {{"Arbeitsblatt1", 40, 256}}, SheetJsChecks(false, false)},
      // All sheets of a bare stream land on one: the later sheets overwrite.
      {"sheetjs_plain_biff5.xls", evExcel5, {{"Arbeitsblatt1", 40, 256}},
       {{0, "A1", "Pos"}, {0, "B3", "_l\tund Essig"}, {0, "C2", "15.03.2024"}, {0, "AB40", "weit drau_en"}}},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    TMSExcel reader;
    reader.LoadFromFile(Fixture(c.file));
    EXPECT_EQ(reader.Version(), c.version);
    ASSERT_EQ(reader.Sheets().Count(), static_cast<int32_t>(c.sheets.size()));
    for (size_t i = 0; i < c.sheets.size(); ++i) {
      const TSpreadSheet& sheet = reader.Sheets().Sheet(static_cast<int32_t>(i));
      EXPECT_EQ(AnsiToUtf8(Utf16ToAnsi(sheet.Caption)), c.sheets[i].caption);
      EXPECT_EQ(sheet.Cells.RowCount(), c.sheets[i].rows) << i;
      EXPECT_EQ(sheet.Cells.ColCount(), c.sheets[i].cols) << i;
    }
    for (const CellCheck& check : c.checks)
      EXPECT_EQ(TextAt(reader, check.sheet, check.ref), check.text) << check.ref;
  }
}

// Units in number formats are numbers, dates stay dates; a workbook in the
// 1904 date system shows the calendar days its writer was given.
TEST(Fixtures, UnitFormatsAndThe1904DateSystem) {
  struct Case {
    std::string file;
    bool uses1904;
    std::vector<CellCheck> checks;
  };
  // What dates1904.fods holds; gnumeric gives the plain number in B6 a date format of its own.
  const auto dates1904 = [](const std::string& plainNumber) {
    return std::vector<CellCheck>{{0, "B1", "15.03.2024"}, {0, "B2", "15.03.2024 13:45:30"}, {0, "B3", "08:30:00"},
                                  {0, "B4", "02.01.1904"}, {0, "B5", "12,5"},                {0, "B6", plainNumber}};
  };
  const std::vector<Case> cases = {
      {"lo97_dates1904.xls", true, dates1904("43904")},
      {"gnumeric_biff7_dates1904.xls", true, dates1904("15.03.2024")},
      {"sheetjs_units.xls", false,
       {{0, "B1", "12,5"}, {0, "B2", "12,5"}, {0, "B3", "1250"}, {0, "B4", "3,25"}, {0, "B5", "80"}, {0, "B6", "7"},
        {0, "B7", "15.03.2024"}, {0, "B8", "12:00:00"}, {0, "B9", "00:14:24"}, {0, "B10", "15.03.2024"},
        {0, "B11", "15.03.2024 12:00:00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TMSExcel reader;
    reader.LoadFromFile(Fixture(c.file));
    EXPECT_EQ(reader.Uses1904Dates(), c.uses1904);
    for (const CellCheck& check : c.checks)
      EXPECT_EQ(TextAt(reader, check.sheet, check.ref), check.text) << check.ref;
  }
}

TEST(Fixtures, SharedStringTablesOverManyContinueRecords) {
  struct Case {
    std::string file;
    bool paddedNumbers;  // LibreOffice's source pads all numbers, SheetJS's only the German ones
    int32_t sharedStrings;  // SheetJS writes LABEL records instead of an SST
  };
  for (const Case& c : {Case{"lo97_manystrings.xls", true, 800}, Case{"sheetjs_manystrings.xls", false, 0}}) {
    SCOPED_TRACE(c.file);
    TMSExcel reader;
    reader.LoadFromFile(Fixture(c.file));
    ASSERT_EQ(reader.Sheets().Count(), 1);
    const TSpreadSheetCells& cells = reader.Sheets().Sheet(0).Cells;
    ASSERT_EQ(cells.RowCount(), 800);
    for (int32_t i = 0; i < 800; ++i) {
      char number[8];
      std::snprintf(number, sizeof number, c.paddedNumbers || i % 3 ? "%04d" : "%d", i);
      const std::string utf8 = i % 3 ? std::string("Eintrag ") + number + " Größe" : std::string("Запись ") + number + " Ω";
      std::u16string expected;
      for (size_t k = 0; k < utf8.size();) {  // UTF-8 to UTF-16 for the BMP characters used here
        const auto b = static_cast<unsigned char>(utf8[k]);
        if (b < 0x80) { expected += static_cast<char16_t>(b); k += 1; }
        else { expected += static_cast<char16_t>((b & 0x1F) << 6 | (utf8[k + 1] & 0x3F)); k += 2; }
      }
      ASSERT_EQ(cells.GetCell(1, i).AsText(), expected) << i;
      ASSERT_EQ(cells.GetCell(0, i).AsDouble(), i) << i;
    }
    EXPECT_EQ(reader.SharedStrings().Count(), c.sharedStrings);
  }
}

TEST(Fixtures, EncryptedWorkbook) {
  TMSExcel reader;
  const TFaultPlace fault = FaultOf<EWorkbookEncrypted>([&] { reader.LoadFromFile(Fixture("lo97_encrypted.xls")); });
  EXPECT_EQ(reader.Sheets().Count(), 0);
  // The offset is the FILEPASS record's in the workbook stream.
  EXPECT_EQ(fault.kind, TReadFaultKind::Encrypted);
  std::ifstream in(Fixture("lo97_encrypted.xls"), std::ios::binary);
  auto file = std::make_shared<TMemoryStream>(std::string(std::istreambuf_iterator<char>(in), {}));
  std::unique_ptr<TStream> workbook = TCompoundFile(file).OpenStream(u"Workbook");
  ASSERT_NE(workbook, nullptr);
  ASSERT_GE(fault.offset, 0);
  workbook->SetPosition(fault.offset);
  uint8_t type[2] = {};
  workbook->ReadBuffer(type, 2);
  EXPECT_EQ(type[0] | type[1] << 8, 0x002F);
}

// The same document saved by one program as .xls, .xlsx and .ods reads the
// same, cell for cell; so does another program's .xlsx or .ods. Where the
// formats differ: gnumeric's .xlsx stores the empty-string formula result
// as an empty text cell (as its .xls does), LibreOffice writes none.
TEST(Fixtures, OneDocumentInEveryFormatReadsAlike) {
  struct Case {
    std::string reference;
    std::vector<std::string> others;
  };
  const std::vector<Case> cases = {
      {"lo97_content.xls", {"lo_content.xlsx", "lo_content.ods", "gnumeric_content.ods"}},
      {"gnumeric_biff8_content.xls", {"gnumeric_content.xlsx"}},
      {"lo97_dates1904.xls", {"lo_dates1904.xlsx", "lo_dates1904.ods"}},
      {"sheetjs_biff8.xls", {"sheetjs_content.xlsx"}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TSpreadSheetFile> reference = CreateReaderFor(Fixture(c.reference));
    reference->LoadFromFile(Fixture(c.reference));
    const std::string expected = DumpSheets(*reference);
    EXPECT_GT(expected.size(), 100u) << c.reference;
    for (const std::string& other : c.others) {
      SCOPED_TRACE(other);
      std::unique_ptr<TSpreadSheetFile> reader = CreateReaderFor(Fixture(other));
      reader->LoadFromFile(Fixture(other));
      EXPECT_EQ(DumpSheets(*reader), expected);
    }
  }
}

// The same small workbook written by two Python libraries
// (source/python_writers.py): numbers, German date formats, booleans, texts
// with umlauts and "€", two sheets; XlsxWriter also a formula with its
// stored result and rich text, whose runs join. openpyxl stores no formula
// result, so its formula cell shows nothing.
TEST(Fixtures, WorkbooksOfPythonWriters) {
  const std::vector<std::string> common = {
      "A1=Bezeichnung\n", "C1=Preis \u20AC\n", "A2=Schraube M8 \u2013 verzinkt\n", "B2=250\n", "C2=0,18\n",
      "D2=10.12.2026\n", "A3=D\u00FCbel \u00D8 10 mm\n", "B3=12,5\n", "D3=15.03.2024 13:45:30\n", "A5=True\n",
      "B5=False\n", "AB40=AB40\n"};
  const struct {
    const char* file;
    std::vector<std::string> more;
  } cases[] = {
      {"openpyxl_values.xlsx", {"E5=\n"}},
      {"xlsxwriter_values.xlsx", {"E5=45\n", "A6=fett Gr\u00FCn und normal\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<TSpreadSheetFile> reader = CreateReaderFor(Fixture(c.file));
    ASSERT_NE(dynamic_cast<TMSExcelX*>(reader.get()), nullptr);
    reader->LoadFromFile(Fixture(c.file));
    ASSERT_EQ(reader->Sheets().Count(), 2);
    const std::string dump = DumpSheets(*reader);
    for (const std::vector<std::string>* lines : {&common, &c.more})
      for (const std::string& line : *lines) EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
  }
}

// LibreOffice's CSV export of the content document's first sheet: every
// value as the program shows it, in UTF-8 with ";" and in Windows-1252 with ",".
TEST(Fixtures, CsvTextsOfAnotherProgram) {
  for (const std::string file : {"lo_content_utf8.csv", "lo_content_1252.csv"}) {
    SCOPED_TRACE(file);
    std::unique_ptr<TSpreadSheetFile> reader = CreateReaderFor(Fixture(file));
    ASSERT_NE(dynamic_cast<TCsvWorkbook*>(reader.get()), nullptr);
    reader->LoadFromFile(Fixture(file));
    ASSERT_EQ(reader->Sheets().Count(), 1);
    EXPECT_EQ(AnsiToUtf8(Utf16ToAnsi(reader->Sheets().Sheet(0).Caption)), file.substr(0, file.size() - 4));
    const std::string dump = DumpSheets(*reader);
    for (const std::string line : {"A2=Schraube M4 – verzinkt\n", "B2=1.5\n", "D3=15.03.2024 13:45:30\n",
                                   "A4=Zeile\tmit Tab\n", "IV4=ganz rechts\n", "B5=12.50 mm\n", "AB40=AB40\n"})
      EXPECT_NE(dump.find(line), std::string::npos) << line;
    EXPECT_EQ(static_cast<const TCsvWorkbook&>(*reader).LayoutText(), Ansi("[CSV]Artikel;Menge;Preis;Datum;Gültig;"));
  }
}

TEST(Fixtures, ChartSheetsOfAnXlsxAreSkipped) {
  TMSExcelX reader;
  reader.LoadFromFile(Fixture("chartsheet_between.xlsx"));
  EXPECT_EQ(DumpSheets(reader), "# Daten 3x2\nA1=Monat\nB1=1\nA2=März\nB2=4\nA3=Mai\nB3=9\n"
                                "# Zweites Blatt 1x2\nA1=Übrig\nB1=2,5\n");
  EXPECT_EQ(reader.SheetNames().Count(), 3);
}

// Bytes of the workbook stream read, rising to its size; a sink that wants
// reports seldom gets the total alone; a failed load ends without it.
TEST(Fixtures, LoadsReportTheirProgress) {
  using sp::testing::TProgressRecorder;
  for (const char* file : {"lo97_content.xls", "sheetjs_plain_biff5.xls", "sheetjs_biff2.xls", "lo97_manystrings.xls"}) {
    TMSExcel reader;
    TProgressRecorder everyRecord;
    reader.Progress = &everyRecord;
    reader.LoadFromFile(Fixture(file));
    ASSERT_GT(everyRecord.reports.size(), 3u) << file;
    EXPECT_EQ(everyRecord.calls.front(), 'B') << file;
    EXPECT_EQ(everyRecord.calls.back(), 'E') << file;
    everyRecord.ExpectRisingTo(everyRecord.reports.back().second);

    TProgressRecorder seldom(TProgressRecorder::kNever);
    reader.Progress = &seldom;
    reader.LoadFromFile(Fixture(file));
    EXPECT_EQ(seldom.calls, "BAE") << file;
    EXPECT_EQ(seldom.reports, decltype(seldom.reports){everyRecord.reports.back()}) << file;
  }
  // The zip formats report as they read, ending at their total (CSV reads
  // in blocks of 1 MiB, tested on a larger file beside its reader).
  for (const char* file : {"lo_content.xlsx", "lo_content.ods"}) {
    SCOPED_TRACE(file);
    std::unique_ptr<TSpreadSheetFile> other = CreateReaderFor(Fixture(file));
    TProgressRecorder every;
    other->Progress = &every;
    other->LoadFromFile(Fixture(file));
    ASSERT_GE(every.reports.size(), 2u);
    EXPECT_EQ(every.calls.front(), 'B');
    EXPECT_EQ(every.calls.back(), 'E');
    every.ExpectRisingTo(every.reports.back().second);
    EXPECT_EQ(every.reports.back().first, every.reports.back().second);
  }
  TMSExcel reader;
  TProgressRecorder failing;
  reader.Progress = &failing;
  EXPECT_THROW(reader.LoadFromFile(Fixture("lo97_encrypted.xls")), ESpreadSheetError);
  EXPECT_EQ(failing.calls.back(), 'E');
  ASSERT_FALSE(failing.reports.empty());
  EXPECT_LT(failing.reports.back().first, failing.reports.back().second);
}

TEST(Fixtures, LoadFromStreamReadsTheSameAsLoadFromFile) {
  TMSExcel fromFile, fromStream;
  fromFile.LoadFromFile(Fixture("lo97_content.xls"));
  FILE* f = std::fopen(Fixture("lo97_content.xls").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string bytes(1 << 16, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  TMemoryStream stream(bytes);
  stream.SetPosition(100);  // the whole stream is taken, whatever its position
  fromStream.LoadFromStream(stream);
  ASSERT_EQ(fromStream.Sheets().Count(), fromFile.Sheets().Count());
  for (int32_t i = 0; i < fromFile.Sheets().Count(); ++i) {
    const TSpreadSheetCells& a = fromFile.Sheets().Sheet(i).Cells;
    const TSpreadSheetCells& b = fromStream.Sheets().Sheet(i).Cells;
    ASSERT_EQ(a.RowCount(), b.RowCount());
    for (int32_t r = 0; r < a.RowCount(); ++r)
      for (int32_t col = 0; col < a.ColCount(); ++col) ASSERT_EQ(a.GetCell(col, r), b.GetCell(col, r));
  }
}

}  // namespace
}  // namespace sp
