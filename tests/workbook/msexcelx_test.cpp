// TMSExcelX on workbooks built here part by part: what each construct of
// the format delivers, and how hostile archives end.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/stream.h"
#include "sheetdump.h"
#include "testing/readfault.h"
#include "workbook/msexcelx.h"
#include "workbook/ziparchive.h"

namespace sp {
namespace {

using TParts = std::vector<std::pair<std::string, std::string>>;

// The transitional namespaces of SpreadsheetML and its relationships, followed by the strict ones;
// the first test loads the same sheets under each pair and expects the same dump.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kStrictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
const std::string kStrictRel = "http://purl.oclc.org/ooxml/officeDocument/relationships";

// Wraps rows in a worksheet document; `head` is placed between the XML declaration and the root
// element, which is how the hostile test puts a DOCTYPE before `<worksheet>`.
std::string Sheet(const std::string& data, const std::string& main = kMain, const std::string& head = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + head + "<worksheet xmlns=\"" + main + "\"><sheetData>" + data +
         "</sheetData></worksheet>";
}

// A workbook of worksheets (name, sheet XML) with shared strings and styles;
// `main`/`rel` choose the namespaces; `workbookPr` goes into the workbook.
TParts Workbook(const std::vector<std::pair<std::string, std::string>>& sheets, const std::string& shared,
                const std::string& styles, const std::string& workbookPr = "", const std::string& main = kMain,
                const std::string& rel = kRel) {
  // `list` gathers the workbook's `<sheet>` entries and `rels` their relationships, which are
  // linked by the same 1-based id rIdN.
  std::string list, rels;
  TParts parts;
  // Sheet i becomes part xl/worksheets/s{i+1}.xml and is pushed before any other part, so the
  // first sheet is always xl/worksheets/s1.xml and `parts.begin()`; the missing-part case erases
  // it by that position.
  for (size_t i = 0; i < sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    list += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    // Sheet targets are absolute ("/xl/..."), while shared strings and styles below use a bare and
    // a "./" relative target. The reader has to resolve all three forms to find xl/strings.xml and
    // xl/styles.xml.
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"/xl/worksheets/s" + n + ".xml\"/>";
    parts.push_back({"xl/worksheets/s" + n + ".xml", sheets[i].second});
  }
  rels += "<Relationship Id=\"rS\" Type=\"" + rel + "/sharedStrings\" Target=\"strings.xml\"/>";
  rels += "<Relationship Id=\"rT\" Type=\"" + rel + "/styles\" Target=\"./styles.xml\"/>";
  // The package relationships lead from the archive root to xl/workbook.xml, where the reader
  // starts.
  parts.push_back({"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"r1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                  "</Relationships>"});
  // `workbookPr` goes before `<sheets>`, which is where the 1904 test puts its date-system flag.
  parts.push_back({"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">" + workbookPr +
                                          "<sheets>" + list + "</sheets></workbook>"});
  parts.push_back({"xl/_rels/workbook.xml.rels",
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
                       "</Relationships>"});
  // `shared` and `styles` are inserted verbatim, so a test can pass broken XML, such as an
  // undeclared entity, into either part.
  parts.push_back({"xl/strings.xml", "<sst xmlns=\"" + main + "\">" + shared + "</sst>"});
  parts.push_back({"xl/styles.xml", "<styleSheet xmlns=\"" + main + "\">" + styles + "</styleSheet>"});
  return parts;
}

// Loads the archive from memory and returns the dump of every sheet. An ESpreadSheetError thrown
// by LoadFromStream passes through to the caller, which the hostile test relies on.
std::string Load(TMSExcelX& reader, const std::string& archive) {
  TMemoryStream stream(archive);
  reader.LoadFromStream(stream);
  return DumpSheets(reader);
}

// Index 0 is a plain string. Index 1 is rich text whose runs are joined with their spaces kept,
// and whose phonetic `rPh` run does not appear in the expected A3. Index 2 holds non-ASCII text.
const std::string kShared =
    "<si><t>Preis</t></si>"
    "<si><r><rPr><b/></rPr><t>fett </t></r><r><t xml:space=\"preserve\">und  normal</t></r>"
    "<rPh sb=\"0\" eb=\"1\"><t>フリガナ</t></rPh></si>"
    "<si><t>Größe €</t></si>";
// XF 0 general, 1 built-in date 14, 2 a custom date, 3 a unit format (a
// number), 4 right-aligned, 5 the elapsed-time built-in 46.
const std::string kStyles =
    "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"dd\\.mm\\.yyyy\\ hh:mm\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"0.00&quot; mm&quot;\"/></numFmts>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
    "<xf numFmtId=\"0\"><alignment horizontal=\"right\"/></xf><xf numFmtId=\"46\"/></cellXfs>";

TEST(MSExcelX, EveryValueKindOfTheFormatInBothNamespaces) {
  // Row 2 has no cell references, so its cells fill A2 to J2 in order: booleans, an error, a text
  // formula, a numeric formula (E2=2), an empty formula string (F2, not dumped), inline runs (G2),
  // an empty styled cell (H2), a shared index of 99 past the three strings (I2 empty), and an ISO
  // date (J2).
  const std::string data =
      "<row r=\"3\"><c r=\"C3\" t=\"s\"><v>2</v></c><c r=\"A3\" t=\"s\"><v>1</v></c></row>"  // out of order
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>1.5</v></c><c r=\"C1\" s=\"1\"><v>45366</v></c>"
      "<c r=\"D1\" s=\"2\"><v>45366.75</v></c><c r=\"E1\" s=\"3\"><v>12.5</v></c><c r=\"F1\" s=\"5\"><v>0.5</v></c></row>"
      "<row r=\"2\"><c t=\"b\"><v>1</v></c><c t=\"b\"><v>0</v></c><c t=\"e\"><v>#DIV/0!</v></c>"  // no references
      "<c t=\"str\"><f>A1&amp;\"!\"</f><v>Preis!</v></c><c><f>1+1</f><v>2</v></c>"
      "<c t=\"str\"><f>\"\"</f><v></v></c><c t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c>"
      "<c s=\"4\"/><c t=\"s\"><v>99</v></c><c t=\"d\"><v>2024-03-15T12:00:00</v></c></row>"
      "<row><c r=\"XFD4\"><v>-1E-7</v></c></row>";  // a row without reference follows the one before
  // 4x16384 is rows by columns: row 4 is the last and XFD is column 16384. C1 to F1 show XF 1, 2,
  // 3 and 5. For example, 0.5 under elapsed format 46 becomes 12:00:00, and 12.5 under the unit
  // format stays a number.
  const std::string expected =
      "# Daten 4x16384\n"
      "A1=Preis\nB1=1,5\nC1=15.03.2024\nD1=15.03.2024 18:00:00\nE1=12,5\nF1=12:00:00\n"
      "A2=True\nB2=False\nC2=#DIV/0!\nD2=Preis!\nE2=2\nG2=inline\nI2=\nJ2=15.03.2024 12:00:00\n"
      "A3=fett und  normal\nC3=Größe €\n"
      "XFD4=-1E-7\n"
      "# Zweites Blatt 1x1\nA1=x\n";
  // Both namespace pairs must give the identical dump, so each pass uses a fresh reader and its
  // own archive.
  for (const bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "strict" : "transitional");
    const std::string main = strict ? kStrictMain : kMain;
    TMSExcelX reader;
    const std::string archive =
        ZipOf(Workbook({{"Daten", Sheet(data, main)},
                        {"Zweites Blatt", Sheet("<row><c t=\"inlineStr\"><is><t>x</t></is></c></row>", main)}},
                       kShared, kStyles, "", main, strict ? kStrictRel : kRel));
    EXPECT_EQ(Load(reader, archive), expected);
    // Only the three `<si>` items count; the out-of-range index 99 adds none.
    EXPECT_EQ(reader.SharedStrings().Count(), 3);
    // GetCell takes column then row, zero-based, so (4, 1) is E2, the formula 1+1 with its cached
    // value 2.
    EXPECT_EQ(reader.Sheets().Sheet(0).Cells.GetCell(4, 1).AsDouble(), 2);  // a formula's cached number
  }
}

TEST(MSExcelX, The1904DateSystemAndTheCellsStyleAndAlignment) {
  // The values cover the date boundary under 1904: serial 0 and 1 with date XF 1, a quarter day
  // with elapsed XF 5, and a plain 7 with the right-aligned XF 4.
  const std::string data = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>1</v></c>"
                           "<c r=\"C1\" s=\"5\"><v>0.25</v></c><c r=\"D1\" s=\"4\"><v>7</v></c></row>";
  TMSExcelX reader;
  std::vector<std::pair<int32_t, TAlignment>> formats;
  // Records the XF index and alignment that each cell reports, in load order; the other arguments
  // are ignored.
  reader.OnCellValue = [&](TCustomSpreadSheetFile&, int32_t, int32_t, int32_t, int32_t formatIndex, const TCellValue&,
                           TAlignment alignment) { formats.push_back({formatIndex, alignment}); };
  Load(reader, ZipOf(Workbook({{"S", Sheet(data)}}, kShared, kStyles, "<workbookPr date1904=\"1\"/>")));
  EXPECT_TRUE(reader.Uses1904Dates());
  // The reported format index is the cell's `s` attribute. Only XF 4, which carries
  // `horizontal="right"`, reports right alignment; numbers under the other XFs report left.
  const std::vector<std::pair<int32_t, TAlignment>> expectedFormats = {
      {1, taLeftJustify}, {1, taLeftJustify}, {5, taLeftJustify}, {4, taRightJustify}};
  EXPECT_EQ(formats, expectedFormats);

  // A second reader spells the flag "true" and must reach the same 1904 reading.
  TMSExcelX filled;
  // Serial 1 of 1904 is 2.1.1904; below one day a serial is a time of day
  // in both systems (as in BIFF).
  EXPECT_EQ(Load(filled, ZipOf(Workbook({{"S", Sheet(data)}}, kShared, kStyles, "<workbookPr date1904=\"true\"/>"))),
            "# S 1x4\nA1=00:00:00\nB1=02.01.1904\nC1=06:00:00\nD1=7\n");
}

TEST(MSExcelX, HostileWorkbooksEndWithTheirFaultOrABoundedResult) {
  using K = TReadFaultKind;
  // Each case either loads (fault of kind None) and is compared by its dump, or throws and is
  // compared by the error's kind, offset and part.
  struct Case {
    std::string name;
    std::string archive;
    TFaultPlace fault;  // kind None: loads
    std::string dump;
  };
  const auto one = [](const std::string& sheet) { return ZipOf(Workbook({{"S", sheet}}, kShared, kStyles)); };
  const std::string sheetPart = "xl/worksheets/s1.xml";
  // A fault at the first `mark` in the sheet's XML.
  const auto inSheet = [&](K kind, const std::string& sheet, const std::string& mark) {
    return TFaultPlace{kind, static_cast<int64_t>(sheet.find(mark)), sheetPart};
  };
  // The workbook still lists sheet S and its relationship, but its part is gone; the expected
  // fault has kNoOffset and names the part.
  TParts missingSheet = Workbook({{"S", Sheet("")}}, kShared, kStyles);
  missingSheet.erase(missingSheet.begin());
  // A part of 32 MiB of blanks packs into some 32 KiB.
  const std::string bomb = one(Sheet(std::string(32 << 20, ' ')));
  const std::string doctype = Sheet("", kMain, "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>");
  // The strings part exactly as Workbook builds it, used only to find the byte offset of "&a;" in
  // it.
  const std::string strings = "<sst xmlns=\"" + kMain + "\"><si><t>&a;</t></si></sst>";
  // No namespace, and `</sheetData>` closes while `<row>` is open. The expected offset is two
  // bytes past the tag start, at the wrong end tag's name after "</".
  const std::string malformed = "<worksheet><sheetData><row></sheetData>";
  const std::string beyondXfd = Sheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>");
  // 1048577 is one past the last row, 1048576.
  const std::string beyondRows = Sheet("<row r=\"1048577\"><c><v>1</v></c></row>");
  // A reference must be letters followed by digits; "1A" is neither.
  const std::string noForm = Sheet("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>");
  // XFD1 is the last column, so the following unreferenced cell would land at column 16385 and is
  // refused at its `<c>`.
  const std::string afterXfd = Sheet("<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>");
  // The sheet is the archive's first member: a wrong checksum in its central
  // directory entry shows once all of it has been unpacked.
  const std::string plainSheet = Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  std::string badChecksum = one(plainSheet);
  // Byte 16 of a ZIP central directory header starts the entry's CRC-32. Flipping one bit there
  // makes the fault show at the end of the part's uncompressed text, offset plainSheet.size().
  badChecksum[badChecksum.find("PK\x01\x02") + 16] ^= 1;
  // Expat stops at a document type's internal subset and at a wrong end
  // tag's name.
  const Case cases[] = {
      {"doctype", one(doctype), inSheet(K::BadXml, doctype, "[<!ENTITY"), ""},
      {"undeclared entity", ZipOf(Workbook({{"S", Sheet("")}}, "<si><t>&a;</t></si>", kStyles)),
       TFaultPlace{K::BadXml, static_cast<int64_t>(strings.find("&a;")), "xl/strings.xml"}, ""},
      {"malformed", one(malformed), TFaultPlace{K::BadXml, static_cast<int64_t>(malformed.find("</sheetData>") + 2), sheetPart}, ""},
      {"column beyond XFD", one(beyondXfd), inSheet(K::BadValue, beyondXfd, "<c r=\"XFE1\""), ""},
      {"row beyond the sheet", one(beyondRows), inSheet(K::BadValue, beyondRows, "<row r=\"1048577\""), ""},
      {"no reference form", one(noForm), inSheet(K::BadValue, noForm, "<c r=\"1A\""), ""},
      {"cells after XFD", one(afterXfd), inSheet(K::BadValue, afterXfd, "<c><v>2"), ""},
      {"shared string out of range", one(Sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>4294967296</v></c></row>")), TFaultPlace(),
       "# S 1x1\nA1=\n"},
      {"sheet part missing", ZipOf(missingSheet), TFaultPlace{K::MissingPart, kNoOffset, sheetPart}, ""},
      {"no zip", std::string("PK\x03\x04 nothing else", 18), TFaultPlace{K::BadZip, kNoOffset, ""}, ""},
      {"entry's checksum", badChecksum, TFaultPlace{K::BadZip, static_cast<int64_t>(plainSheet.size()), sheetPart}, ""},
  };
  // A fresh reader per case, so no state from an earlier fault carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMSExcelX reader;
    try {
      const std::string dump = Load(reader, c.archive);
      // Loading without an exception is correct only for cases expecting the default, kind None,
      // fault.
      EXPECT_EQ(c.fault, TFaultPlace()) << "loaded";
      EXPECT_EQ(dump, c.dump);
    } catch (const ESpreadSheetError& e) {
      EXPECT_EQ((TFaultPlace{e.Kind(), e.Offset(), e.Part()}), c.fault);
    }
  }
  // Refused in the first piece inflated beyond the grace.
  TMSExcelX reader;
  // FaultOf returns the place of the ESpreadSheetError thrown by the lambda.
  const TFaultPlace bombFault = FaultOf<ESpreadSheetError>([&] { Load(reader, bomb); });
  EXPECT_EQ(bombFault.kind, K::TooLarge);
  EXPECT_EQ(bombFault.part, sheetPart);
  // The offset counts inflated bytes. It must lie past kRatioGrace but within one further 64 KiB
  // piece, so refusal happens in the first piece after the grace, not at the end of the 32 MiB.
  EXPECT_GT(bombFault.offset, static_cast<int64_t>(TZipArchive::kRatioGrace));
  EXPECT_LE(bombFault.offset, static_cast<int64_t>(TZipArchive::kRatioGrace + (64 << 10)));
}

}  // namespace
}  // namespace sp
