// TCsvWorkbook on texts of every encoding, separator and quoting it meets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/stream.h"
#include "sheet_dump.h"
#include "support/text1252.h"
#include "testing/scratch_folder.h"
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
      {"utf-16 le mark", std::string("\xFF\xFE" "a\0;\0\xAC\x20\n\0", 10), "1x2\nA1=a\nB1=€\n"},
      {"utf-16 be mark", std::string("\xFE\xFF\0a\0,\0b", 8), "1x2\nA1=a\nB1=b\n"},
      {"quotes doubled, breaks inside, text after the quote",
       "\"a;b\";\"sagt \"\"hallo\"\"\";\"zwei\r\nZeilen\";\"x\"y\n", "1x4\nA1=a;b\nB1=sagt \"hallo\"\nC1=zwei\r\nZeilen\nD1=xy\n"},
      {"quote inside an unquoted field stays", "5\"3;b\n", "1x2\nA1=5\"3\nB1=b\n"},
      {"separator counted outside quotes only", "\"a,b,c\";d\n1;2\n", "2x2\nA1=a,b,c\nB1=d\nA2=1\nB2=2\n"},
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
}

TEST(CsvWorkbook, TheSheetIsNamedAsTheFileAndTheLayoutTextIsItsHeader) {
  TScratchFolder folder;
  const std::string name = folder.Path() + Ansi("Preisliste März.2024.csv");
  ASSERT_EQ(ReplaceFileContent(AnsiToUtf8(name), "Art.-Nr.;\"Be;zeichnung\";;Preis;;\r\n1;2\r\n"), 0);
  TCsvWorkbook reader;
  reader.LoadFromFile(name);
  EXPECT_EQ(DumpSheets(reader), "# Preisliste März.2024 2x4\nA1=Art.-Nr.\nB1=Be;zeichnung\nD1=Preis\nA2=1\nB2=2\n");
  EXPECT_EQ(reader.LayoutText(), "[CSV]Art.-Nr.;Be;zeichnung;;Preis;");
}

TEST(CsvWorkbook, TooManyColumnsFailKeepingWhatWasRead) {
  TCsvWorkbook reader;
  std::string line = "a";
  for (int i = 0; i < kMaxSheetColumns; ++i) line += ";x";
  TMemoryStream stream("b\n" + line);
  try {
    reader.LoadFromStream(stream);
    ADD_FAILURE() << "loaded";
  } catch (const ESpreadSheetError& e) {
    EXPECT_EQ(e.Message(), "The text file has more rows or columns than a sheet holds");
  }
  EXPECT_EQ(reader.Sheets().Sheet(0).Cells.GetCell(0, 0).AsText(), u"b");
}

}  // namespace
}  // namespace sp
