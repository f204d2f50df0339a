// TCsvWorkbook on texts of every encoding, separator and quoting it meets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/stream.h"
#include "sheetdump.h"
#include "support/text1252.h"
#include "testing/progressrecorder.h"
#include "testing/readfault.h"
#include "testing/scratchfolder.h"
#include "workbook/csvworkbook.h"

namespace sp {
namespace {

std::string Load(TCsvWorkbook& reader, const std::string& bytes) {
  TMemoryStream stream(bytes);
  reader.LoadFromStream(stream);
  return DumpSheets(reader);
}

TEST(CsvWorkbook, EncodingsSeparatorsAndQuotes) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string dump;  // after "# Arbeitsblatt1 RxC\n"
  };
  const std::vector<Case> cases = {
      {"utf-8 without mark, semicolons", "Größe;Preis\r\n12;1,5 €\r\n", "2x2\nA1=Größe\nB1=Preis\nA2=12\nB2=1,5 €\n"},
      {"utf-8 mark, commas", "\xEF\xBB\xBFGr\xC3\xB6\xC3\x9F" "e,a;b,c\n", "1x3\nA1=Größe\nB1=a;b\nC1=c\n"},
      {"windows-1252 when not valid utf-8", "Gr\xF6\xDF" "e\t\x80\n", "1x2\nA1=Größe\nB1=€\n"},
      {"windows-1252 when not valid utf-8 after ascii lines", "abc;d\nGr\xF6\xDF" "e\n",
       "2x2\nA1=abc\nB1=d\nA2=Größe\n"},
      {"windows-1252 when not valid utf-8 after utf-8 lines", "Gr\xC3\xB6\xC3\x9F" "e;Gr\xC3\xB6\xC3\x9F" "e\n\x80\n",
       "2x2\nA1=GrÃ¶ÃŸe\nB1=GrÃ¶ÃŸe\nA2=€\n"},
      {"utf-16 le mark", std::string("\xFF\xFE" "a\0;\0\xAC\x20\n\0", 10), "1x2\nA1=a\nB1=€\n"},
      {"utf-16 be mark", std::string("\xFE\xFF\0a\0,\0b", 8), "1x2\nA1=a\nB1=b\n"},
      {"quotes doubled, breaks inside, text after the quote",
       "\"a;b\";\"sagt \"\"hallo\"\"\";\"zwei\r\nZeilen\";\"x\"y\n", "1x4\nA1=a;b\nB1=sagt \"hallo\"\nC1=zwei\r\nZeilen\nD1=xy\n"},
      {"quote inside an unquoted field stays", "5\"3;b\n", "1x2\nA1=5\"3\nB1=b\n"},
      {"separator counted outside quotes only", "\"a,b,c\";d\n1;2\n", "2x2\nA1=a,b,c\nB1=d\nA2=1\nB2=2\n"},
      {"a title line without separator is passed over", "Preisliste 2024\r\n\r\na\tb\tc;d\n",
       "3x3\nA1=Preisliste 2024\nA3=a\nB3=b\nC3=c;d\n"},
      {"CR alone ends a line, empty fields give no cell", "a;;c\r;b\r\r", "2x3\nA1=a\nC1=c\nB2=b\n"},
      {"no last line break", "x", "1x1\nA1=x\n"},
      {"empty text", "", "0x0\n"},
      {"an unterminated quote runs to the end", "\"a\nb", "1x1\nA1=a\nb\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCsvWorkbook reader;
    EXPECT_EQ(Load(reader, c.bytes), "# Arbeitsblatt1 " + c.dump);
  }
  // A text read again gives the layout of its second reading alone.
  TCsvWorkbook reader;
  Load(reader, "Gr\xC3\xB6\xC3\x9F" "e;x\n\x80\n");
  EXPECT_EQ(reader.LayoutText(), "[CSV]Gr\xC3\xB6\xC3\x9F" "e;x;");
}

TEST(CsvWorkbook, TheSheetIsNamedAsTheFileAndTheLayoutTextIsItsHeader) {
  TScratchFolder folder;
  const std::string name = folder.Path() + Ansi("Preisliste März.2024.csv");
  ASSERT_EQ(ReplaceFileContent(AnsiToUtf8(name), "Art.-Nr.;\"Be;zeichnung\";;Preis;;\r\n1;2\r\n"), 0);
  TCsvWorkbook reader;
  reader.LoadFromFile(name);
  EXPECT_EQ(DumpSheets(reader), "# Preisliste März.2024 2x4\nA1=Art.-Nr.\nB1=Be;zeichnung\nD1=Preis\nA2=1\nB2=2\n");
  EXPECT_EQ(reader.LayoutText(), "[CSV]Art.-Nr.;Be;zeichnung;;Preis;");

  TMemoryStream longHeader(std::string(3000, 'x') + ";Preis\n");
  reader.LoadFromStream(longHeader);
  EXPECT_EQ(reader.LayoutText(), "[CSV]" + std::string(1024, 'x') + ";Preis;");
  EXPECT_EQ(reader.Sheets().Sheet(0).Cells.GetCell(0, 0).AsText().size(), 3000u) << "the cell keeps it whole";
}

TEST(CsvWorkbook, TooManyColumnsFailKeepingWhatWasRead) {
  TCsvWorkbook reader;
  std::string line = "a";
  for (int i = 0; i < kMaxSheetColumns; ++i) line += ";x";
  const std::string text = "b\n" + line;
  TMemoryStream stream(text);
  // The last "x" is the field one column beyond.
  EXPECT_EQ(FaultOf<ESpreadSheetError>([&] { reader.LoadFromStream(stream); }),
            (TFaultPlace{TReadFaultKind::TooLarge, static_cast<int64_t>(text.size() - 1), ""}));
  EXPECT_EQ(reader.Sheets().Sheet(0).Cells.GetCell(0, 0).AsText(), u"b");
}

// The reader takes the file in blocks of 1 MiB: a character, a line break
// and a field cut by a block's end must read as if the file were one piece.
TEST(CsvWorkbook, FilesLargerThanABlockReadAsOnePiece) {
  constexpr size_t kBlock = size_t{1} << 20;
  std::string text = "Nr;Text\n";
  int32_t rows = 1;
  // "ö" (two bytes) across the first block's end, so the file stays UTF-8.
  while (text.size() < kBlock - 40) text += std::to_string(rows++) + ";Größe\n";
  text += std::string(kBlock - 5 - text.size(), 'x') + ";\"Gr\xC3\xB6\xC3\x9F" "e\"\r\n";
  ASSERT_EQ(text.substr(kBlock - 1, 2), "\xC3\xB6");
  ++rows;
  // A quoted field of 1.5 MiB, with doubled quotes and line breaks, over the next ends.
  std::string longField;
  while (longField.size() < kBlock + kBlock / 2) longField += "a\"\"b\r\n";
  text += "lang;\"" + longField + "\"\r";
  ++rows;
  text += "letzte;Zeile\r\n";
  ++rows;
  TCsvWorkbook reader;
  sp::testing::TProgressRecorder progress;
  reader.Progress = &progress;
  TMemoryStream stream(text);
  reader.LoadFromStream(stream);
  EXPECT_GE(progress.reports.size(), 3u) << "one report a block";
  progress.ExpectRisingTo(text.size());
  const TSpreadSheetCells& cells = reader.Sheets().Sheet(0).Cells;
  ASSERT_EQ(cells.RowCount(), rows);
  EXPECT_EQ(cells.GetCell(1, 1).AsText(), u"Größe");
  EXPECT_EQ(cells.GetCell(1, rows - 3).AsText(), u"Größe");
  std::u16string expected;
  for (size_t i = 0; i < longField.size(); i += 6) expected += u"a\"b\r\n";
  EXPECT_TRUE(cells.GetCell(1, rows - 2).AsText() == expected) << "the long field differs";
  EXPECT_EQ(cells.GetCell(1, rows - 1).AsText(), u"Zeile");
  EXPECT_EQ(reader.LayoutText(), "[CSV]Nr;Text;");
}

// A text that shows it is not UTF-8 only after megabytes of UTF-8 is read
// again in Windows-1252: every cell stored from the first reading, many
// batches of them, is replaced, and none is left over or lost.
TEST(CsvWorkbook, NotUtf8AfterManyBlocksIsReadAgainWhole) {
  std::string text = "Gr\xC3\xB6\xC3\x9F" "e;Nr\n";
  int32_t rows = 1;
  while (text.size() < (size_t{3} << 20)) text += "Stra\xC3\x9F" "e;" + std::to_string(rows++) + "\n";
  text += "\xF6;" + std::to_string(rows++) + "\n";
  TCsvWorkbook reader;
  sp::testing::TProgressRecorder progress;
  reader.Progress = &progress;
  TMemoryStream stream(text);
  reader.LoadFromStream(stream);
  progress.ExpectRisingTo(text.size());
  const TSpreadSheetCells& cells = reader.Sheets().Sheet(0).Cells;
  ASSERT_EQ(cells.RowCount(), rows);
  ASSERT_EQ(cells.ColCount(), 2);
  for (const int32_t row : {1, rows / 2, rows - 2}) {
    EXPECT_EQ(cells.GetCell(0, row).AsText(), u"Stra\u00C3\u0178e") << row;
    EXPECT_EQ(cells.GetCell(1, row).AsText(), AnsiToUtf16(std::to_string(row))) << row;
  }
  EXPECT_EQ(cells.GetCell(0, rows - 1).AsText(), u"\u00F6");
  EXPECT_EQ(reader.LayoutText(), "[CSV]Gr\xC3\xB6\xC3\x9F" "e;Nr;");
}

}  // namespace
}  // namespace sp
