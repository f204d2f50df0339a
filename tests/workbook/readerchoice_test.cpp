// CreateReaderFor chooses by the file's content, whatever the file is named.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "sheetdump.h"
#include "support/text1252.h"
#include "testing/scratchfolder.h"
#include "workbook/csvworkbook.h"
#include "workbook/msexcel.h"
#include "workbook/msexcelx.h"
#include "workbook/opendocumentsheets.h"
#include "workbook/readerchoice.h"

namespace sp {
namespace {

// WORKBOOK_FIXTURES is a macro defined at build time that names the folder of sample workbooks.
std::string Fixture(const std::string& name) { return std::string(WORKBOOK_FIXTURES) + "/" + name; }

TEST(ReaderChoice, TheContentChoosesTheReader) {
  TScratchFolder folder;
  // Writes `bytes` into the scratch folder and returns the path as Windows-1252, which is how
  // CreateReaderFor takes it; only the path given to ReplaceFileContent is converted to UTF-8.
  const auto write = [&](const std::string& name, const std::string& bytes) {
    EXPECT_EQ(ReplaceFileContent(AnsiToUtf8(folder.Path() + name), bytes), 0);
    return folder.Path() + name;
  };
  struct Case {
    std::string file;
    const std::type_info& reader;
  };
  // Each extension is chosen to mislead: an .xlsx workbook named .xls or .XLSM, an .ods named
  // .zip, text named .xls, and a UTF-16 byte-order mark in a .txt file. A missing file still gets
  // TMSExcel, and loading it reports the fault.
  const Case cases[] = {
      {Fixture("lo97_content.xls"), typeid(TMSExcel)},
      {Fixture("sheetjs_biff4.xls"), typeid(TMSExcel)},  // a plain BIFF stream
      {write("liste.xls", Content(Fixture("lo_content.xlsx"))), typeid(TMSExcelX)},
      {write("liste.XLSM", Content(Fixture("gnumeric_content.xlsx"))), typeid(TMSExcelX)},
      {write("liste.zip", Content(Fixture("lo_content.ods"))), typeid(TOpenDocumentSheets)},
      {write("text.xls", "Artikel;Menge\r\n"), typeid(TCsvWorkbook)},
      {write("leer.csv", ""), typeid(TCsvWorkbook)},
      {write("fehlt-nicht.txt", "\xFF\xFE" + std::string("a\0", 2)), typeid(TCsvWorkbook)},
      {folder.Path() + "gibt-es-nicht.xlsx", typeid(TMSExcel)},  // LoadFromFile reports it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::unique_ptr<TSpreadSheetFile> reader = CreateReaderFor(c.file);
    // Taken through a reference so that typeid yields the reader's dynamic type rather than the
    // static type TSpreadSheetFile.
    const TSpreadSheetFile& chosen = *reader;
    EXPECT_EQ(typeid(chosen), c.reader);
  }

  const std::string other = ZipOf({{"word/document.xml", "<w/>"}});
  // An ELF header, a zip archive with only a word-processor part, and a bare local-file-header
  // signature must all be refused as NotThisFormat. The non-ASCII file name has to appear
  // unchanged in the message.
  for (const std::string& bytes : {std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10), other, std::string("PK\x03\x04", 4)}) {
    const std::string name = write(Ansi("Übung.xls"), bytes);
    try {
      CreateReaderFor(name);
      // Reached only when CreateReaderFor returns instead of throwing.
      ADD_FAILURE() << "chosen";
    } catch (const EWorkbookFormatError& e) {
      // The sentence the user reads, naming the file.
      EXPECT_EQ(e.Message(), Ansi("Das Dateiformat von ") + name + Ansi(" wird nicht unterstützt."));
      EXPECT_EQ(e.Kind(), TReadFaultKind::NotThisFormat);
    }
  }
}

TEST(ReaderChoice, WorkbookExtensionsIgnoreLetterCase) {
  // Letter case and directory parts do not matter. "xlsb", a missing extension, and a bare "xls"
  // without a dot are all refused.
  for (const char* name : {"a.xls", "a.XLSX", "b/c.Xlsm", "d.ODS", "e.csv"}) EXPECT_TRUE(HasWorkbookExtension(name)) << name;
  for (const char* name : {"a.xlsb", "a", "a.xl", "a.txt", "xls"}) EXPECT_FALSE(HasWorkbookExtension(name)) << name;
}

}  // namespace
}  // namespace sp
