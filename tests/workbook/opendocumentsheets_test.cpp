// TOpenDocumentSheets on content.xml parts built here: value types, text,
// repeats and covered cells, repeats that would never end, and the number
// formats of cell, parent and column styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/stream.h"
#include "sheetdump.h"
#include "testing/readfault.h"
#include "support/formatting.h"
#include "workbook/numberformattext.h"
#include "workbook/opendocumentsheets.h"

namespace sp {
namespace {

// Wraps tables in a content.xml with the office, table, text and calcext namespaces; no style
// namespaces are declared here.
std::string Content(const std::string& tables) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
         " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
         " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
         " xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
         "<office:body><office:spreadsheet>" + tables + "</office:spreadsheet></office:body></office:document-content>";
}

// The archive holds only the mimetype and content.xml, with no styles.xml, so cells here have no
// inherited number formats.
std::string Load(TOpenDocumentSheets& reader, const std::string& tables) {
  TMemoryStream stream(
      ZipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", Content(tables)}}));
  reader.LoadFromStream(stream);
  return DumpSheets(reader);
}

// The data styles as Excel codes, shown: the standard format (no decimal
// places), leading zeros through a column's default style and through a
// parent style of styles.xml, elapsed hours, a currency symbol, a quote in
// literal text.
TEST(OpenDocumentSheets, CellsNameTheNumberFormatsOfTheirStyles) {
  // The style and number namespaces are added for the data styles that this test defines.
  const std::string namespaces =
      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
      " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\"";
  // N3 asks for three integer digits and no decimals: 7 shows as "007". N0 gives no decimal
  // places, so it acts as the standard format and 1.5 stays "1,5". "Kind" has no data style of its
  // own and takes N3 from its parent "Basis".
  const std::string styles =
      "<office:document-styles" + namespaces + "><office:styles>"
      "<number:number-style style:name=\"N0\"><number:number number:min-integer-digits=\"1\"/></number:number-style>"
      "<number:number-style style:name=\"N3\"><number:number number:decimal-places=\"0\""
      " number:min-integer-digits=\"3\"/></number:number-style>"
      "<style:style style:name=\"Default\" style:family=\"table-cell\" style:data-style-name=\"N0\"/>"
      "<style:style style:name=\"Basis\" style:family=\"table-cell\" style:data-style-name=\"N3\"/>"
      "<style:style style:name=\"Kind\" style:family=\"table-cell\" style:parent-style-name=\"Basis\"/>"
      "</office:styles></office:document-styles>";
  // The first column's default style is "Default" (N0) and the next two columns' is "Basis" (N3).
  // Cells with their own style name use it instead. Nt's hours may overflow, so PT37H30M shows as
  // 37:30 rather than wrapping past 24. Nq's literal quote must come out as a plain quote.
  const std::string content =
      "<office:document-content" + namespaces + "><office:automatic-styles>"
      "<number:time-style style:name=\"Nt\" number:truncate-on-overflow=\"false\"><number:hours/>"
      "<number:text>:</number:text><number:minutes number:style=\"long\"/></number:time-style>"
      "<number:currency-style style:name=\"Nc\"><number:number number:decimal-places=\"2\""
      " number:min-integer-digits=\"1\" number:grouping=\"true\"/><number:text> </number:text>"
      "<number:currency-symbol>€</number:currency-symbol></number:currency-style>"
      "<number:number-style style:name=\"Nq\"><number:number number:decimal-places=\"0\""
      " number:min-integer-digits=\"1\"/><number:text> \"x\"</number:text></number:number-style>"
      "<style:style style:name=\"ceT\" style:family=\"table-cell\" style:data-style-name=\"Nt\"/>"
      "<style:style style:name=\"ceC\" style:family=\"table-cell\" style:data-style-name=\"Nc\"/>"
      "<style:style style:name=\"ceQ\" style:family=\"table-cell\" style:data-style-name=\"Nq\"/>"
      "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"F\">"
      "<table:table-column table:default-cell-style-name=\"Default\"/>"
      "<table:table-column table:number-columns-repeated=\"2\" table:default-cell-style-name=\"Basis\"/>"
      "<table:table-row>"
      "<table:table-cell office:value-type=\"float\" office:value=\"1.5\"/>"
      "<table:table-cell office:value-type=\"float\" office:value=\"7\"/>"
      "<table:table-cell table:style-name=\"Kind\" office:value-type=\"float\" office:value=\"5\"/>"
      "<table:table-cell table:style-name=\"ceT\" office:value-type=\"time\" office:time-value=\"PT37H30M00S\"/>"
      "<table:table-cell table:style-name=\"ceC\" office:value-type=\"currency\" office:value=\"1234\"/>"
      "<table:table-cell table:style-name=\"ceQ\" office:value-type=\"float\" office:value=\"2\"/>"
      "<table:table-cell table:style-name=\"unbekannt\" office:value-type=\"float\" office:value=\"0.5\"/>"
      "</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>";
  // styles.xml is included here, so "Default", "Basis" and "Kind" resolve from the common styles.
  TMemoryStream stream(ZipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                              {"styles.xml", styles},
                              {"content.xml", content}}));
  TOpenDocumentSheets reader;
  reader.LoadFromStream(stream);
  // NumberFormatText depends on the global separators, so they are reset to the defaults after
  // loading.
  FormatSettings() = TFormatSettings();
  const TSpreadSheets& sheets = reader.Sheets();
  const std::vector<std::string> shown = {"1,5", "007", "005", "37:30", "1.234,00 \x80", "2 \"x\"", "0,5"};
  for (int32_t column = 0; column < static_cast<int32_t>(shown.size()); ++column) {
    // Cell takes column then row and gives null for an absent cell; the assertion stops before
    // dereferencing.
    const TSMICell* cell = sheets.Sheet(0).Cells.Cell(column, 0);
    ASSERT_NE(cell, nullptr) << column;
    EXPECT_EQ(NumberFormatText(cell->Value, sheets.NumberFormat(cell->FormatIndex)), shown[static_cast<size_t>(column)])
        << "column " << column << " code " << sheets.NumberFormat(cell->FormatIndex);
  }
  // An unknown style name leaves no number format (index -1), and the value keeps its plain text
  // "0,5".
  EXPECT_EQ(sheets.Sheet(0).Cells.Cell(6, 0)->FormatIndex, -1);
}

TEST(OpenDocumentSheets, ValueTypesTextRepeatsAndCoveredCells) {
  // Rows: row 1, then row 2 repeated twice, then row 4, then 1048572 empty repeats, which exactly
  // fill the sheet's 1048576 rows. In row 2, two empty cells lead to a string cell repeated twice
  // at C and D, and the covered cell lands at E with 7. Empty repeats add no cells, so the
  // dimension stays 4x7, and the "Leer" table of only empty cells is 0x0.
  const std::string tables =
      "<table:table table:name=\"Größen\">"
      "<table:table-column table:number-columns-repeated=\"3\"/>"
      "<table:table-row>"
      "<table:table-cell office:value-type=\"float\" office:value=\"1.5\"><text:p>1,50</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"percentage\" office:value=\"0.25\"/>"
      "<table:table-cell office:value-type=\"currency\" office:currency=\"EUR\" office:value=\"-3\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-03-15\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-03-15T13:45:30\"/>"
      "<table:table-cell office:value-type=\"time\" office:time-value=\"PT08H30M00S\"/>"
      "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
      "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\">"
      "<table:table-cell table:number-columns-repeated=\"2\"/>"
      "<table:table-cell office:value-type=\"string\" table:number-columns-repeated=\"2\" table:number-columns-spanned=\"2\">"
      "<text:p>a<text:s text:c=\"3\"/>b<text:s/>c<text:tab/>d</text:p><text:p><text:span>zweite</text:span> Zeile</text:p>"
      "<office:annotation><text:p>Notiz</text:p></office:annotation></table:table-cell>"
      "<table:covered-table-cell office:value-type=\"float\" office:value=\"7\"/>"
      "</table:table-row>"
      "<table:table-row><table:table-cell calcext:value-type=\"error\" office:value-type=\"string\""
      " office:string-value=\"\"><text:p>#DIV/0!</text:p></table:table-cell>"
      "<table:table-cell table:formula=\"of:=&quot;&quot;\"><text:p/></table:table-cell>"
      "<table:table-cell office:value-type=\"string\" office:string-value=\"Wert\"><text:p>Anzeige</text:p></table:table-cell>"
      "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048572\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
      "</table:table>"
      "<table:table table:name=\"Leer\"><table:table-row table:number-rows-repeated=\"1048576\">"
      "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row></table:table>";
  // Expected text of the string cell: text:s c="3" gives three spaces and a bare text:s gives one,
  // text:tab gives a tab, paragraphs are joined by a newline, and the annotation is left out. Row
  // 4 also shows the error cell's displayed text, no entry for the empty formula, and the
  // string-value "Wert" rather than the shown "Anzeige".
  const std::string text = "a   b c\td\nzweite Zeile";
  TOpenDocumentSheets reader;
  EXPECT_EQ(Load(reader, tables),
            "# Größen 4x7\nA1=1,5\nB1=0,25\nC1=-3\nD1=15.03.2024\nE1=15.03.2024 13:45:30\nF1=08:30:00\nG1=True\n"
            "C2=" + text + "\nD2=" + text + "\nE2=7\nC3=" + text + "\nD3=" + text + "\nE3=7\n"
            "A4=#DIV/0!\nC4=Wert\n# Leer 0x0\n");
}

TEST(OpenDocumentSheets, RepeatsBeyondTheSheetAreDroppedAndEndlessOnesFail) {
  // 1048575 empty rows leave room for one of the next five. Its 16383 empty cells leave only
  // column XFD for the nine repeated values, so a single cell XFD1048576 remains.
  TOpenDocumentSheets clipped;
  // Values repeated past the last column and row stop at the sheet's edge.
  EXPECT_EQ(Load(clipped, "<table:table table:name=\"S\"><table:table-row table:number-rows-repeated=\"1048575\"/>"
                          "<table:table-row table:number-rows-repeated=\"5\">"
                          "<table:table-cell table:number-columns-repeated=\"16383\"/>"
                          "<table:table-cell office:value-type=\"float\" office:value=\"1\" table:number-columns-repeated=\"9\"/>"
                          "</table:table-row></table:table>"),
            "# S 1048576x16384\nXFD1048576=1\n");

  // 1000000 rows of 1000 values would be a billion cells. The load must fail as TooLarge at the
  // row's end tag, where the repeat count is applied.
  TOpenDocumentSheets endless;
  const std::string table =
      "<table:table table:name=\"S\"><table:table-row table:number-rows-repeated=\"1000000\">"
      "<table:table-cell office:value-type=\"float\" office:value=\"1\" table:number-columns-repeated=\"1000\"/>"
      "</table:table-row></table:table>";
  // Found where the row ends and its repeats are counted.
  EXPECT_EQ(FaultOf<ESpreadSheetError>([&] { Load(endless, table); }),
            (TFaultPlace{TReadFaultKind::TooLarge, static_cast<int64_t>(Content(table).find("</table:table-row>")),
                         "content.xml"}));
}

}  // namespace
}  // namespace sp
