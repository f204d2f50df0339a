// Record-level cases of the BIFF reader, on workbook streams written by the
// test builder (see biffbuilder.h); fixtures_test.cpp reads real files.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "biffbuilder.h"
#include "platform/filesys.h"
#include "support/text1252.h"
#include "testing/readfault.h"
#include "testing/scratchfolder.h"
#include "workbook/cellreference.h"
#include "workbook/celltext.h"
#include "workbook/compoundfile.h"
#include "workbook/msexcel.h"

namespace sp {
namespace {

using test::CompoundDocument;
using test::TBiffBuilder;
using test::TBytes;
using Records = std::function<void(TBiffBuilder&)>;

// One sheet for Workbook: the name its BOUNDSHEET carries, the records written between its BOF and
// EOF, and the BOF substream type. Workbook marks the BOUNDSHEET with type 2 only for 0x0020,
// which the chart-sheet cases use.
struct SheetSpec {
  std::string name;
  Records records;
  uint16_t substream = 0x0010;
};

// A BIFF8 workbook stream: globals, one BOUNDSHEET per sheet (tagged with
// the offset of the sheet's BOF), then the sheets' substreams.
std::string Workbook(const Records& globals, const std::vector<SheetSpec>& sheets) {
  // BoundSheet hands back a position that PatchOffset fills later. Every BOUNDSHEET must sit in
  // the globals before their EOF. Each is patched right before its sheet's BOF is written, so it
  // receives the offset where that BOF starts.
  TBiffBuilder b;
  b.Bof(0x0005);
  // A null globals callback leaves the globals as just BOF, BOUNDSHEETs and EOF.
  if (globals) globals(b);
  std::vector<size_t> offsets;
  for (const SheetSpec& s : sheets) offsets.push_back(b.BoundSheet(s.name, s.substream == 0x0020 ? 2 : 0));
  b.Eof();
  for (size_t i = 0; i < sheets.size(); ++i) {
    b.PatchOffset(offsets[i]);
    b.Bof(sheets[i].substream);
    // A null records callback gives a sheet of BOF followed directly by EOF.
    if (sheets[i].records) sheets[i].records(b);
    b.Eof();
  }
  return b.Stream();
}

// Wraps the workbook stream as the only stream of a compound document and loads it through
// LoadFromStream, so exceptions of the load reach the test. The stream is named "Workbook" unless
// a case needs another name, such as "Book" for BIFF5.
void LoadStream(TMSExcel& reader, const std::string& workbook, const std::u16string& name = u"Workbook") {
  TMemoryStream stream(CompoundDocument({{name, workbook}}));
  reader.LoadFromStream(stream);
}

// "REF=TEXT" for every stored cell of a sheet, in row-major order.
std::vector<std::string> Cells(const TMSExcel& reader, int32_t sheet) {
  std::vector<std::string> out;
  // Rows and their entries are walked in stored order, which the expectations read as row-major:
  // B1 and C1 come before A2. CellText yields 8-bit text, so a character outside Windows-1252
  // comes back from AnsiToUtf8 as '?', as the "C1=?x" expectation for "Ωx" shows.
  const TSpreadSheetCells& cells = reader.Sheets().Sheet(sheet).Cells;
  for (const TSpreadSheetRow& row : cells.Rows())
    for (const auto& entry : row.Cols().Entries())
      out.push_back(ExcelCellReference(entry.Column, row.Index()) + "=" + AnsiToUtf8(CellText(entry.Value)));
  return out;
}

std::string Caption(const TMSExcel& reader, int32_t sheet) {
  // The UTF-16 caption goes through the same 8-bit step, so "Übersicht" comes through intact.
  return AnsiToUtf8(Utf16ToAnsi(reader.Sheets().Sheet(sheet).Caption));
}

// Expected place of a read fault: its kind, the byte offset in the workbook stream and a part name
// that is empty by default. Cases naming a compound-document stream build TFaultPlace directly.
TFaultPlace At(TReadFaultKind kind, size_t offset, std::string part = "") {
  return {kind, static_cast<int64_t>(offset), std::move(part)};
}

// FORMULA body with a non-number result: row, column, XF, eight result bytes, then zeros for the
// trailing 2+4+2 bytes, 22 bytes in all. The cases end the result bytes with 0xFF 0xFF and choose
// the kind by the first byte: 0 a string in a following STRING record, 1 a boolean, 2 an error
// code, 3 an empty result.
TBytes FormulaBody(uint16_t row, uint16_t column, uint16_t xf, std::initializer_list<uint8_t> result) {
  TBytes body;
  body.U16(row).U16(column).U16(xf);
  for (uint8_t b : result) body.U8(b);
  return body.U16(0).U32(0).U16(0);
}

// Same layout with a number result: the double fills the eight result bytes.
TBytes FormulaBody(uint16_t row, uint16_t column, uint16_t xf, double number) {
  return TBytes().U16(row).U16(column).U16(xf).F64(number).U16(0).U32(0).U16(0);
}

// STRING (0x0207) body with 8-bit characters: character count, options byte 0, then the bytes,
// e.g. 5, 0, "Summe".
TBytes String8(std::string_view text) { return TBytes().U16(static_cast<uint16_t>(text.size())).U8(0).Raw(text); }

TEST(MSExcel, DecodesRkValues) {
  // RK values: bit 1 marks a 30-bit integer in the upper bits, bit 0 divides the result by 100,
  // otherwise the upper 30 bits are the high bits of a double. So 0x0A is 10>>2 = 2, 0x07 is 1/100
  // = 0,01, 0x3FF80001 is 1,5/100 = 0,015, and 0xFFFFFFFE shifts arithmetically to -1.
  const std::vector<std::pair<uint32_t, std::string>> cases = {
      {0x02, "0"}, {0x0A, "2"}, {0x07, "0,01"}, {0x3FF80001, "0,015"}, {0xFFFFFFFE, "-1"}, {0x3FF80000, "1,5"}};
  const std::string stream = Workbook(nullptr, {{"Blatt", [&](TBiffBuilder& b) {
                                                   // One RK per row of column A, each with XF 0.
                                                   for (uint16_t i = 0; i < cases.size(); ++i) b.Rk(i, 0, 0, cases[i].first);
                                                   // MULRK (0x00BD) in row 0: first column 1, then
                                                   // XF/RK pairs for 2 and 0,01, and last column 2, so
                                                   // the two cells land in B1 and C1.
                                                   b.Record(0x00BD, TBytes().U16(0).U16(1).U16(0).U32(0x0A).U16(0).U32(0x07).U16(2));
                                                 }}});
  TMSExcel reader;
  LoadStream(reader, stream);
  std::vector<std::string> expected;
  for (size_t i = 0; i < cases.size(); ++i) expected.push_back("A" + std::to_string(i + 1) + "=" + cases[i].second);
  // Row-major order puts B1 and C1 between A1 and A2, hence the insert at position 1.
  expected.insert(expected.begin() + 1, {"B1=2", "C1=0,01"});
  EXPECT_EQ(Cells(reader, 0), expected);
}

// A damaged MULRK may run past the last column the store holds: its cells up
// to there stand, those beyond are dropped, and the load goes on.
TEST(MSExcel, CellsBeyondTheLastColumnAreDropped) {
  // Row 0 from column 65534: 2, 0,01 and 0, then row 1's A: 2.
  const TBytes mulRk = TBytes().U16(0).U16(65534).U16(0).U32(0x0A).U16(0).U32(0x07).U16(0).U32(0x02).U16(65535);
  // The three pairs cover columns 65534 to 65536 while the last-column field says 65535. The third
  // cell is dropped, and the RK after the MULRK still lands in A2.
  const std::string stream = Workbook(nullptr, {{"Blatt", [&mulRk](TBiffBuilder& b) {
                                                   b.Record(0x00BD, mulRk);
                                                   b.Rk(1, 0, 0, 0x0A);
                                                 }}});
  TMSExcel reader;
  LoadStream(reader, stream);
  // CRXO and CRXP are columns 65534 and 65535 as ExcelCellReference writes them.
  EXPECT_EQ(Cells(reader, 0), (std::vector<std::string>{"CRXO1=2", "CRXP1=0,01", "A2=2"}));
}

TEST(MSExcel, NumbersWithDateFormatsBecomeDateTimes) {
  // FORMAT records add custom codes 164 and 165. The XFs map indexes 0 to 6 to formats 0, 14, 164,
  // 49, 22, 0 and 165. A second Xf argument shows up as alignment: XF 4 with 3 gives F1
  // taRightJustify.
  const Records globals = [](TBiffBuilder& b) {
    b.Format(164, "0.00\" mm\"");
    b.Format(165, "[$-409]dd.mm.yyyy");
    b.Format(20, "0.0");  // a built-in date format stays one, whatever text a writer gives it
    b.Xf(0).Xf(14).Xf(164).Xf(49).Xf(22, 3).Xf(0, 2).Xf(165);
  };
  const std::string stream = Workbook(globals, {{"Blatt", [](TBiffBuilder& b) {
                                                   b.Number(0, 0, 1, 45366);     // built-in m/d/yy
                                                   b.Number(0, 1, 2, 12.5);      // "mm" inside quoted text: a unit
                                                   b.Number(0, 2, 3, 42);        // text format, still a number
                                                   b.Number(0, 3, 0, 1.5);       // General
                                                   b.Number(0, 4, 20, 0.75);     // beyond the XF list: format 20
                                                   b.Number(0, 5, 4, 45366.5);   // m/d/yy h:mm
                                                   b.Number(0, 6, 300, 3);       // neither XF nor format
                                                   b.Number(0, 7, 6, 45366);     // locale tag before the codes
                                                 }}});
  TMSExcel reader;
  LoadStream(reader, stream);
  EXPECT_EQ(Cells(reader, 0), (std::vector<std::string>{"A1=15.03.2024", "B1=12,5", "C1=42", "D1=1,5", "E1=18:00:00",
                                                         "F1=15.03.2024 12:00:00", "G1=3", "H1=15.03.2024"}));
  const TSpreadSheetCells& cells = reader.Sheets().Sheet(0).Cells;
  // C1, under the text format 49, still holds a Number value, not Text.
  EXPECT_EQ(cells.GetCell(2, 0).Kind(), TValueKind::Number);
  EXPECT_EQ(cells.Cell(5, 0)->Alignment, taRightJustify);
  // FormatIndex keeps the cell's XF index, 4, not the format number 22 that XF maps to.
  EXPECT_EQ(cells.Cell(5, 0)->FormatIndex, 4);
  EXPECT_EQ(cells.Cell(0, 0)->Alignment, taLeftJustify);
  // FormatTable is indexed by format number and keeps the FORMAT record's code as written, quotes
  // included.
  EXPECT_EQ(reader.FormatTable()[164].Text, u"0.00\" mm\"");
  // Seven Xf calls give seven entries; the indexes 20 and 300 that cells use add none.
  EXPECT_EQ(reader.XFList().size(), 7u);
}

// DATEMODE 1: serials count from 1.1.1904. Every record that can deliver a
// date-time shows the calendar day the workbook means; times of day alone and
// plain numbers stay as they are.
TEST(MSExcel, The1904DateSystemShowsTheSameCalendarDays) {
  // The same cells are read under both DATEMODE values; XF 1 has date format 14, XF 2 time format
  // 21 and XF 0 General. 15.03.2024 is serial 45366 from 1900, as the previous test shows, and
  // 43904 from 1904; the difference is 1462 days. 0.75 stays 18:00 in either system.
  const auto cells = [](TBiffBuilder& b) {
    b.Number(0, 0, 1, 43904);                                                        // 15.03.2024
    b.Number(0, 1, 1, 43904.75);
    b.Number(0, 2, 2, 0.75);                                                         // a time of day
    b.Number(0, 3, 0, 43904);                                                        // a plain number
    // RK integer form: the value shifted left two bits with bit 1 set, so 43904<<2|2 decodes to
    // 43904.
    b.Rk(1, 0, 1, 43904 << 2 | 2);
    // MULRK in row 1 from column 1: 43905 with XF 1 and 0x3FE80000, that is 0,75, with XF 2; the
    // last column is 2.
    b.Record(0x00BD, TBytes().U16(1).U16(1).U16(1).U32(43905 << 2 | 2).U16(2).U32(0x3FE80000).U16(2));
    // A FORMULA's number result is shifted by the date system like a NUMBER.
    b.Record(0x0006, FormulaBody(2, 0, 1, 43904.5));
  };
  struct Case {
    uint16_t dateMode;
    std::vector<std::string> cells;
  };
  const std::vector<Case> cases = {
      {1, {"A1=15.03.2024", "B1=15.03.2024 18:00:00", "C1=18:00:00", "D1=43904", "A2=15.03.2024", "B2=16.03.2024",
           "C2=18:00:00", "A3=15.03.2024 12:00:00"}},
      {0, {"A1=14.03.2020", "B1=14.03.2020 18:00:00", "C1=18:00:00", "D1=43904", "A2=14.03.2020", "B2=15.03.2020",
           "C2=18:00:00", "A3=14.03.2020 12:00:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dateMode);
    const Records globals = [&](TBiffBuilder& b) {
      // DATEMODE (0x0022) goes into the globals with the case's value, and Uses1904Dates reports
      // it.
      b.Record(0x0022, TBytes().U16(c.dateMode));
      b.Xf(0).Xf(14).Xf(21);
    };
    TMSExcel reader;
    LoadStream(reader, Workbook(globals, {{"Blatt", cells}}));
    EXPECT_EQ(reader.Uses1904Dates(), c.dateMode == 1);
    EXPECT_EQ(Cells(reader, 0), c.cells);
  }
}

TEST(MSExcel, FormulaResultsIncludingStringsAfterSharedFormulas) {
  // B1 takes its string from the STRING record even with a SHRFMLA (0x04BC) in between. C1's
  // STRING has options byte 1, so its characters are UTF-16.
  const std::string stream = Workbook(nullptr, {{"Blatt", [](TBiffBuilder& b) {
    b.Record(0x0006, FormulaBody(0, 0, 0, 2.5));
    b.Record(0x0006, FormulaBody(0, 1, 0, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
    b.Record(0x04BC, TBytes().U16(0).U16(0).U8(0).U8(1).U16(0).U16(0).U16(0));
    b.Record(0x0207, String8("Summe"));
    b.Record(0x0006, FormulaBody(0, 2, 0, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
    b.Record(0x0207, TBytes().U16(2).U8(1).Utf16(u"Ωx"));
    // D1 is not expected: with a NUMBER next instead of a STRING, no cell is stored for it, and E1
    // is still read.
    b.Record(0x0006, FormulaBody(0, 3, 0, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));  // no STRING follows
    b.Number(0, 4, 0, 7);
    b.Record(0x0006, FormulaBody(1, 0, 0, {1, 0, 1, 0, 0, 0, 0xFF, 0xFF}));
    b.Record(0x0006, FormulaBody(1, 1, 0, {1, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
    b.Record(0x0006, FormulaBody(1, 2, 0, {2, 0, 7, 0, 0, 0, 0xFF, 0xFF}));
    b.Record(0x0006, FormulaBody(1, 3, 0, {2, 0, 99, 0, 0, 0, 0xFF, 0xFF}));
    // E2's empty result stores no cell either.
    b.Record(0x0006, FormulaBody(1, 4, 0, {3, 0, 0, 0, 0, 0, 0xFF, 0xFF}));  // empty result
  }}});
  TMSExcel reader;
  LoadStream(reader, stream);
  EXPECT_EQ(Cells(reader, 0), (std::vector<std::string>{"A1=2,5", "B1=Summe", "C1=?x", "E1=7", "A2=True", "B2=False",
                                                         "C2=#DIV/0!", "D2=Unknown error code 99"}));
  // The stored value keeps the UTF-16 text; only the 8-bit path in Cells turns Ω into '?'.
  EXPECT_EQ(reader.Sheets().Sheet(0).Cells.GetCell(2, 0).AsText(), u"Ωx");
}

TEST(MSExcel, ErrorValuesOfBoolErrCells) {
  const std::vector<std::pair<uint8_t, std::string>> codes = {{0, "#NULL!"}, {7, "#DIV/0!"}, {15, "#VALUE!"},
                                                              {23, "#REF!"}, {29, "#NAME?"}, {36, "#NUM!"},
                                                              {42, "#N/A"},  {1, "Unknown error code 1"}};
  const std::string stream = Workbook(nullptr, {{"Blatt", [&](TBiffBuilder& b) {
    // BOOLERR (0x0205): row, column, XF, value, then a flag. Flag 1 reads the value as an error
    // code, one code per row of column A; code 1 has no name.
    for (uint16_t i = 0; i < codes.size(); ++i) b.Record(0x0205, TBytes().U16(i).U16(0).U16(0).U8(codes[i].first).U8(1));
    // Flag 0 reads the value as a boolean: B1 is True and is listed right after A1.
    b.Record(0x0205, TBytes().U16(0).U16(1).U16(0).U8(1).U8(0));
  }}});
  TMSExcel reader;
  LoadStream(reader, stream);
  std::vector<std::string> expected;
  for (size_t i = 0; i < codes.size(); ++i) expected.push_back("A" + std::to_string(i + 1) + "=" + codes[i].second);
  expected.insert(expected.begin() + 1, "B1=True");
  EXPECT_EQ(Cells(reader, 0), expected);
}

// An SST of five strings whose pieces are split at chosen places.
std::string SharedStringWorkbook() {
  const Records globals = [](TBiffBuilder& b) {
    // SST body: total and unique count 5, then strings of character count, options byte and
    // characters. Bit 0 of the options means UTF-16. 0x08 adds a run count and 4-byte runs after
    // the text; 0x04 adds a phonetic size and block.
    TBytes sst;
    sst.U32(5).U32(5);
    sst.U16(4).U8(0).Raw("Gr\xFCn");        // 8-bit, Windows-1252
    // String 2 claims 10 characters, but only 4 fit before the SST ends. The next CONTINUE opens
    // with its own options byte, here 1, so the remaining six arrive as UTF-16.
    sst.U16(10).U8(0).Raw("abcd");          // goes on in UTF-16
    b.Record(0x00FC, sst);
    TBytes c1;
    c1.U8(1).Utf16(u"ЖЖЖЖЖЖ");
    // String 3 has 3 UTF-16 characters and options 0x09 with 2 runs, 8 bytes of run data, of which
    // only 4 lie in this CONTINUE. The other 4 start the next CONTINUE with no options byte in
    // front.
    c1.U16(3).U8(0x09).U16(2).Utf16(u"Ωab").Raw("1234");  // rich text, runs split
    b.Record(0x003C, c1);
    TBytes c2;
    c2.Raw("5678");
    // String 4 has 5 characters, only 2 of them here as UTF-16. The next CONTINUE's options byte 0
    // switches the remaining "xyz" to 8 bits, so one string mixes both widths.
    c2.U16(5).U8(1).Utf16(u"ÄÖ");  // UTF-16, goes on in 8 bits
    b.Record(0x003C, c2);
    TBytes c3;
    c3.U8(0).Raw("xyz");
    // String 5 has options 0x04 with a phonetic size of 6, so the 6 bytes after "ok" are skipped
    // and the string is "ok".
    c3.U16(2).U8(0x04).U32(6).Raw("ok").Raw("phonet");  // phonetic block skipped
    b.Record(0x003C, c3);
  };
  return Workbook(globals, {{"Blatt", [](TBiffBuilder& b) {
    // LABELSST (0x00FD) rows 0 to 4 point at strings 0 to 4; row 5 points at index 99, past the
    // five strings.
    for (uint16_t i = 0; i < 5; ++i) b.Record(0x00FD, TBytes().U16(i).U16(0).U16(0).U32(i));
    b.Record(0x00FD, TBytes().U16(5).U16(0).U16(0).U32(99));
  }}});
}

TEST(MSExcel, SharedStringsJoinAcrossContinueRecords) {
  TMSExcel reader;
  LoadStream(reader, SharedStringWorkbook());
  const TSpreadSheetCells& cells = reader.Sheets().Sheet(0).Cells;
  // Row 5's out-of-range index yields an empty Text cell rather than no cell.
  const std::vector<std::u16string> expected = {u"Grün", u"abcdЖЖЖЖЖЖ", u"Ωab", u"ÄÖxyz", u"ok", u""};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(cells.GetCell(0, i).Kind(), TValueKind::Text) << i;
    EXPECT_EQ(cells.GetCell(0, i).AsText(), expected[static_cast<size_t>(i)]) << i;
  }
  // The count is the 5 strings read, not the 6 LABELSST cells.
  EXPECT_EQ(reader.SharedStrings().Count(), 5);
}

TEST(MSExcel, SharedStringFailures) {
  size_t sst = 0;  // where the SST record starts in the workbook stream
  const std::string badFlags = Workbook(
      [&sst](TBiffBuilder& b) {
        sst = b.Offset();
        // The options byte 0x02 draws BadValue at 4 header bytes, plus 8 bytes of counts, plus 2
        // of character count: sst+14.
        b.Record(0x00FC, TBytes().U32(1).U32(1).U16(1).U8(0x02).Raw("x"));
      },
      {{"Blatt", [](TBiffBuilder& b) { b.Number(0, 0, 0, 1); }}});
  // A second string is declared, but it lies neither in the SST nor in a CONTINUE after it.
  const std::string noContinue = Workbook(
      [](TBiffBuilder& b) { b.Record(0x00FC, TBytes().U32(2).U32(2).U16(1).U8(0).Raw("x")); },
      {{"Blatt", [](TBiffBuilder& b) { b.Number(0, 0, 0, 1); }}});
  TMSExcel reader;
  // The options byte after the counts and the character count; the second
  // string's CONTINUE record would start after the SST's 12 bytes.
  EXPECT_EQ(FaultOf<ESpreadSheetError>([&] { LoadStream(reader, badFlags); }), At(TReadFaultKind::BadValue, sst + 14));
  EXPECT_EQ(FaultOf<ESpreadSheetError>([&] { LoadStream(reader, noContinue); }), At(TReadFaultKind::Truncated, sst + 16));
  // Without a handler the fault ends the load, and since the SST sits in the globals no sheet was
  // added.
  EXPECT_EQ(reader.Sheets().Count(), 0);

  // A handler that lets the load go on: the offending record is abandoned
  // and the record after it is read as usual.
  std::vector<std::string> errors;
  // OnErrorProcess receives the exception; setting abort to false goes on with the next record.
  reader.OnErrorProcess = [&errors](TCustomSpreadSheetFile&, const Exception& e, bool& abort) {
    errors.push_back(e.Message());
    abort = false;
  };
  for (const std::string* stream : {&badFlags, &noContinue}) {
    // The same reader is reused; each load replaces the previous sheets, so the count stays 1.
    LoadStream(reader, *stream);
    ASSERT_EQ(reader.Sheets().Count(), 1);
    EXPECT_EQ(Cells(reader, 0), std::vector<std::string>{"A1=1"});
  }
  // One handler call per faulty stream.
  EXPECT_EQ(errors.size(), 2u);
}

// Counts a hostile file declares reserve nothing: the reader stores what is
// there and fails only on what is missing.
TEST(MSExcel, DeclaredCountsReserveNothing) {
  const std::string tenMillionRows = Workbook(nullptr, {{"Blatt", [](TBiffBuilder& b) {
    // DIMENSIONS (0x0200) in BIFF8 form: 32-bit first row and row-after-last 10000000, then 16-bit
    // first column and column-after-last 256. The count is reported as declared, while only two
    // cells are stored.
    b.Record(0x0200, TBytes().U32(0).U32(10000000).U16(0).U16(256).U16(0));
    b.Number(0, 0, 0, 1);
    // The last BIFF8 cell, row 65535 and column 255, is IV65536.
    b.Number(65535, 255, 0, 2);
  }}});
  // An SST claiming 2^31 strings, of which one is there.
  const std::string hugeSst = Workbook(
      [](TBiffBuilder& b) { b.Record(0x00FC, TBytes().U32(0x80000000u).U32(0x80000000u).U16(2).U8(0).Raw("ok")); },
      {{"Blatt", [](TBiffBuilder& b) {
         // Index 0 is "ok"; index 7 is never reached.
         b.Record(0x00FD, TBytes().U16(0).U16(0).U16(0).U32(0));
         b.Record(0x00FD, TBytes().U16(1).U16(0).U16(0).U32(7));  // an index beyond the strings read
       }}});
  TMSExcel reader;
  LoadStream(reader, tenMillionRows);
  EXPECT_EQ(reader.Sheets().Sheet(0).Cells.DeclaredRowCount(), 10000000);
  EXPECT_EQ(Cells(reader, 0), (std::vector<std::string>{"A1=1", "IV65536=2"}));
  // The missing strings are looked for in CONTINUE records, which end.
  EXPECT_EQ(FaultOf<ESpreadSheetError>([&] { LoadStream(reader, hugeSst); }).kind, TReadFaultKind::Truncated);
  // The one string read before the truncation stays in SharedStrings.
  EXPECT_EQ(reader.SharedStrings().Count(), 1);
}

TEST(MSExcel, ChartSheetsArePassedOverAndNamesFollowTheSheetOffsets) {
  // Records inside a chart substream; a 99 among the results would mean the chart was read as a
  // worksheet.
  const Records chart = [](TBiffBuilder& b) { b.Number(0, 0, 0, 99); };  // not a worksheet cell
  struct Case {
    std::vector<SheetSpec> sheets;
    std::vector<std::string> captions;
  };
  // The chart entry comes last, then first. Either way, the two worksheets get the names and cells
  // of their own BOUNDSHEETs.
  const std::vector<Case> cases = {
      {{{"Daten", [](TBiffBuilder& b) { b.Number(0, 0, 0, 1); }}, {"Zweites", [](TBiffBuilder& b) { b.Number(0, 0, 0, 2); }},
        {"Diagramm", chart, 0x0020}},
       {"Daten", "Zweites"}},
      {{{"Diagramm", chart, 0x0020}, {"Daten", [](TBiffBuilder& b) { b.Number(0, 0, 0, 1); }},
        {"Zweites", [](TBiffBuilder& b) { b.Number(0, 0, 0, 2); }}},
       {"Daten", "Zweites"}},
  };
  for (const Case& c : cases) {
    TMSExcel reader;
    LoadStream(reader, Workbook(nullptr, c.sheets));
    ASSERT_EQ(reader.Sheets().Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(Caption(reader, i), c.captions[static_cast<size_t>(i)]);
      EXPECT_EQ(Cells(reader, i), std::vector<std::string>{"A1=" + std::to_string(i + 1)});
    }
    // SheetIndex is 1 in both cases, whatever the chart's position.
    EXPECT_EQ(reader.SheetIndex(), 1);
  }
}

TEST(MSExcel, EncryptedWorkbookFailsKeepingWhatWasRead) {
  size_t filePass = 0;
  const std::string stream = Workbook(nullptr, {{"Eins", [](TBiffBuilder& b) { b.Number(0, 0, 0, 1); }},
                                                {"Zwei", [&filePass](TBiffBuilder& b) {
                                                   // The offset is taken before the FILEPASS record is
                                                   // written, so it is where that record's header
                                                   // starts, which the fault must name.
                                                   filePass = b.Offset();
                                                   b.Record(0x002F, TBytes().U16(1).U16(1));
                                                   b.Number(0, 0, 0, 2);
                                                 }}});
  TMSExcel reader;
  // The fault stops the load inside sheet Zwei. Eins keeps A1=1; Zwei exists, but the NUMBER after
  // the FILEPASS is not stored.
  EXPECT_EQ(FaultOf<EWorkbookEncrypted>([&] { LoadStream(reader, stream); }), At(TReadFaultKind::Encrypted, filePass));
  // Loading the same stream again throws the same type.
  EXPECT_THROW(LoadStream(reader, stream), EWorkbookEncrypted);
  ASSERT_EQ(reader.Sheets().Count(), 2);
  EXPECT_EQ(Cells(reader, 0), std::vector<std::string>{"A1=1"});
  EXPECT_TRUE(Cells(reader, 1).empty());
}

TEST(MSExcel, ChoosesTheWorkbookStream) {
  // BIFF5: 8-bit strings without a flags byte.
  TBiffBuilder biff5;
  // BIFF5 BOF: substream 0x0005 with version word 0x0500.
  biff5.Bof(0x0005, 0x0500);
  // The BOUNDSHEET's offset field follows its 4-byte record header, so it is patched at
  // Offset()+4.
  const size_t at = biff5.Offset() + 4;
  // BIFF5 BOUNDSHEET: 32-bit BOF offset, 16-bit options, a length byte of 9 and the 8-bit name
  // with no options byte. The literal is split so that \xDC does not take in the hex digit b.
  biff5.Record(0x0085, TBytes().U32(0).U16(0).U8(9).Raw("\xDC" "bersicht"));
  biff5.Eof();
  biff5.PatchOffset(at);
  biff5.Bof(0x0010, 0x0500);
  // LABEL (0x0204) with a 16-bit length and 8-bit characters; again the literal is split so that
  // \xDF does not swallow the hex digit e.
  biff5.Record(0x0204, TBytes().U16(0).U16(0).U16(0).U16(4).Raw("Ma\xDF" "e"));
  biff5.Eof();
  const std::string biff8 = Workbook(nullptr, {{"Neu", [](TBiffBuilder& b) { b.Number(0, 0, 0, 8); }}});

  struct Case {
    std::vector<std::pair<std::u16string, std::string>> streams;
    TExcelVersion version;
    std::string caption;
  };
  // With both streams, "Workbook" wins and BIFF8 is read; "Book" alone is read as BIFF5
  // (evExcel7). Names match regardless of case, as "BOOK" and "workbook" show, and Version follows
  // the stream's content, not its name.
  const std::vector<Case> cases = {
      {{{u"Book", biff5.Stream()}, {u"Workbook", biff8}}, evExcel8, "Neu"},
      {{{u"Book", biff5.Stream()}}, evExcel7, "Übersicht"},
      {{{u"BOOK", biff8}}, evExcel8, "Neu"},
      {{{u"workbook", biff8}}, evExcel8, "Neu"},
  };
  for (const Case& c : cases) {
    TMSExcel reader;
    TMemoryStream stream(CompoundDocument(c.streams));
    reader.LoadFromStream(stream);
    EXPECT_EQ(reader.Version(), c.version);
    ASSERT_EQ(reader.Sheets().Count(), 1);
    EXPECT_EQ(Caption(reader, 0), c.caption);
  }
  TMSExcel reader;
  LoadStream(reader, biff5.Stream(), u"Book");
  EXPECT_EQ(Cells(reader, 0), std::vector<std::string>{"A1=Maße"});
  // A compound document holding neither name fails with MissingPart, no offset, naming "Workbook".
  TMemoryStream none(CompoundDocument({{u"Anderes", biff8}}));
  EXPECT_EQ(FaultOf<EWorkbookFormatError>([&] { reader.LoadFromStream(none); }),
            (TFaultPlace{TReadFaultKind::MissingPart, kNoOffset, "Workbook"}));
  // Rewinds the stream the failed load read, so the second load starts again at its header.
  none.SetPosition(0);
  EXPECT_THROW(reader.LoadFromStream(none), EWorkbookFormatError);
  // An encrypted .xlsx: its package in a compound document, beside how it is encrypted.
  TMemoryStream encrypted(CompoundDocument({{u"EncryptionInfo", "info"}, {u"EncryptedPackage", "package"}}));
  // A compound document holding EncryptionInfo and EncryptedPackage is refused as encrypted,
  // naming EncryptedPackage.
  EXPECT_EQ(FaultOf<EWorkbookEncrypted>([&] { reader.LoadFromStream(encrypted); }),
            (TFaultPlace{TReadFaultKind::Encrypted, kNoOffset, "EncryptedPackage"}));
  encrypted.SetPosition(0);
  EXPECT_THROW(reader.LoadFromStream(encrypted), EWorkbookEncrypted);
  // The BIFF8 stream with no compound document around it.
  TMemoryStream plain(biff8);
  // Shorter than a compound document's header: it ends where one would go on.
  EXPECT_EQ(FaultOf<ECompoundError>([&] { reader.LoadFromStream(plain); }),
            At(TReadFaultKind::NotThisFormat, biff8.size()));
}

class TempFile {
 public:
  // ReplaceFileContent must return 0. scratch_ is declared before path_, so the folder is
  // constructed before path_'s initializer uses it.
  explicit TempFile(const std::string& bytes) { EXPECT_EQ(ReplaceFileContent(path_, bytes), 0); }
  const std::string& Path() const { return path_; }

 private:
  TScratchFolder scratch_;
  std::string path_ = scratch_ / "workbook.xls";
};

TEST(MSExcel, PlainStreamsGoToOneSheet) {
  TBiffBuilder biff2;
  // BIFF2 BOF (0x0009): version 2, substream 0x0010.
  biff2.Record(0x0009, TBytes().U16(2).U16(0x10));
  // BIFF2 cells carry row, column and three attribute bytes. The third byte's 3 here and 2 in the
  // NUMBER below give A1 taRightJustify and B1 taCenter. INTEGER (0x0002) stores 42 as an Integer
  // value.
  biff2.Record(0x0002, TBytes().U16(0).U16(0).U8(0).U8(0).U8(3).U16(42));
  biff2.Record(0x0003, TBytes().U16(0).U16(1).U8(0).U8(0).U8(2).F64(-1.25));
  // LABEL (0x0004): 0x40 in the second attribute byte, at offset 5 of the body, gives format index
  // 1. A length byte and "Größ" in Windows-1252 follow.
  biff2.Record(0x0004, TBytes().U16(1).U16(0).U8(0).U8(0x40).U8(0).U8(4).Raw("Gr\xF6\xDF"));
  // BOOLERR: value 1 with flag 0 is True; 42 with flag 1 is #N/A.
  biff2.Record(0x0005, TBytes().U16(1).U16(1).U8(0).U8(0).U8(0).U8(1).U8(0));
  biff2.Record(0x0005, TBytes().U16(1).U16(2).U8(0).U8(0).U8(0).U8(42).U8(1));
  TBytes formula;
  // BIFF2 FORMULA: row 2, column 0, three attribute bytes, the 8-byte string-result marker and two
  // zero bytes. The string arrives in the BIFF2 STRING (0x0007) record, which has a one-byte
  // length.
  formula.U16(2).U16(0).U8(0).U8(0).U8(0);
  for (uint8_t b : {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}) formula.U8(b);
  biff2.Record(0x0006, formula.U8(0).U8(0));
  biff2.Record(0x0007, TBytes().U8(3).Raw("abc"));
  // A BLANK (0x0001) at F6 stores no cell and does not widen the extent: declared rows and columns
  // stay at 3.
  biff2.Record(0x0001, TBytes().U16(5).U16(5).U8(0).U8(0).U8(0));
  biff2.Record(0x000A, "");
  TBiffBuilder biff4;
  // BIFF4 BOF (0x0409).
  biff4.Record(0x0409, TBytes().U16(0).U16(0x10).U16(0));
  biff4.Record(0x0022, TBytes().U16(1));                  // DATEMODE: the 1904 system
  biff4.Record(0x0443, TBytes().U8(0).U8(14).U16(0));     // XF 0: built-in date format 14
  biff4.Record(0x0443, TBytes().U8(0).U8(0).U16(0));      // XF 1: General
  // XF 1 is General, so C4 shows 4,5. A5 under XF 0 is the 1904 serial 43904, 15.03.2024.
  biff4.Number(3, 2, 1, 4.5);
  biff4.Number(4, 0, 0, 43904);
  // Written last, A1 still comes first in the row-major listing.
  biff4.Record(0x0204, TBytes().U16(0).U16(0).U16(0).U16(2).Raw("ok"));
  biff4.Record(0x000A, "");

  struct Case {
    std::string stream;
    TExcelVersion version;
    std::vector<std::string> cells;
  };
  const std::vector<Case> cases = {
      {biff2.Stream(), evExcel2, {"A1=42", "B1=-1,25", "A2=Größ", "B2=True", "C2=#N/A", "A3=abc"}},
      {biff4.Stream(), evExcel4, {"A1=ok", "C4=4,5", "A5=15.03.2024"}},
  };
  for (const Case& c : cases) {
    TempFile file(c.stream);
    TMSExcel reader;
    reader.LoadFromFile(file.Path());
    EXPECT_EQ(reader.FileName, file.Path());
    EXPECT_EQ(reader.Version(), c.version);
    ASSERT_EQ(reader.Sheets().Count(), 1);
    // A plain stream yields one sheet captioned "Arbeitsblatt1" and SheetIndex -1, in BIFF2 and
    // BIFF4 alike.
    EXPECT_EQ(Caption(reader, 0), "Arbeitsblatt1");
    EXPECT_EQ(Cells(reader, 0), c.cells);
    EXPECT_EQ(reader.SheetIndex(), -1);
  }
  TempFile biff2File(biff2.Stream());
  TMSExcel reader;
  reader.LoadFromFile(biff2File.Path());
  const TSpreadSheetCells& cells = reader.Sheets().Sheet(0).Cells;
  EXPECT_EQ(cells.Cell(0, 0)->Alignment, taRightJustify);
  EXPECT_EQ(cells.Cell(1, 0)->Alignment, taCenter);
  // INTEGER keeps the Integer kind rather than Number.
  EXPECT_EQ(cells.GetCell(0, 0).Kind(), TValueKind::Integer);
  EXPECT_EQ(cells.Cell(0, 1)->FormatIndex, 1);  // LABEL: the two high bits of the byte at 5
  EXPECT_EQ(cells.DeclaredRowCount(), 3);       // no DIMENSIONS: the extent of the delivered cells
  EXPECT_EQ(cells.DeclaredColCount(), 3);

  // Each of the three byte strings, the empty one included, is refused as NotThisFormat at offset
  // 0.
  for (const std::string& bytes : {std::string("\x01\x02\x03\x04", 4), std::string(), std::string("\x09\x01\x00\x00", 4)}) {
    TempFile bad(bytes);
    EXPECT_EQ(FaultOf<EWorkbookFormatError>([&] { reader.LoadFromFile(bad.Path()); }),
              At(TReadFaultKind::NotThisFormat, 0));
    EXPECT_THROW(reader.LoadFromFile(bad.Path()), EWorkbookFormatError);
  }
}

TEST(MSExcel, SkippingASheetContinuesAtTheNextOne) {
  const std::string stream = Workbook(nullptr, {{"Eins", [](TBiffBuilder& b) { b.Number(0, 0, 0, 1); }},
                                                {"Zwei", [](TBiffBuilder& b) { b.Number(0, 0, 0, 2); }},
                                                {"Drei", [](TBiffBuilder& b) { b.Number(0, 0, 0, 3); }}});
  TMSExcel reader;
  std::vector<std::string> seen;
  // The handler adds and names each sheet itself; the count of 3 below shows the reader adds none
  // of its own. skip is set for indexes 0 and 2, so only Zwei's cells are read, and reading goes
  // on at the following sheet.
  reader.OnSheet = [&](TCustomSpreadSheetFile&, const std::u16string& caption, int32_t index, bool& skip) {
    seen.push_back(Utf16ToAnsi(caption) + "@" + std::to_string(index));
    reader.Sheets().Items(reader.Sheets().AddSheet()).Caption = caption;
    skip = index != 1;
  };
  LoadStream(reader, stream);
  EXPECT_EQ(seen, (std::vector<std::string>{"Eins@0", "Zwei@1", "Drei@2"}));
  ASSERT_EQ(reader.Sheets().Count(), 3);
  EXPECT_TRUE(Cells(reader, 0).empty());
  EXPECT_EQ(Cells(reader, 1), std::vector<std::string>{"A1=2"});
  EXPECT_TRUE(Cells(reader, 2).empty());
}

TEST(MSExcel, EventsForBlanksDimensionsWidthsRowsAndRecords) {
  const std::string stream = Workbook(nullptr, {{"Blatt", [](TBiffBuilder& b) {
    // DIMENSIONS: rows 0 up to 5, columns 0 up to 3, both ends exclusive.
    b.Record(0x0200, TBytes().U32(0).U32(5).U16(0).U16(3).U16(0));
    // COLINFO (0x007D): columns 1 to 2 at width 3000.
    b.Record(0x007D, TBytes().U16(1).U16(2).U16(3000).U16(0).U16(0).U16(0));
    // The last column 0xFFFF is clipped, so width 100 reaches index 255 and the list stays 256
    // long.
    b.Record(0x007D, TBytes().U16(250).U16(0xFFFF).U16(100).U16(0).U16(0).U16(0));  // clipped at IV
    // ROW (0x0208): row 4 at height 300, reported through OnRowHeight with sheet 0.
    b.Record(0x0208, TBytes().U16(4).U16(0).U16(0).U16(300).U16(0).U16(0).U32(0));
    // MULBLANK (0x00BE): row 2, first column 1, three XFs, last column 3, giving three Null cells.
    b.Record(0x00BE, TBytes().U16(2).U16(1).U16(0).U16(0).U16(0).U16(3));
    // BLANK: row 3, column 0, the fourth Null.
    b.Record(0x0201, TBytes().U16(3).U16(0).U16(0));
    b.Record(0x0203, std::string(9000, '\0'));  // longer than any BIFF8 record: skipped
    b.Record(0x0203, TBytes().U16(0).U16(0).U16(0).U16(0));  // too short: ignored
    b.Record(0x01C0, "");
  }}});
  TMSExcel reader;
  // LoadNULLs is set, yet RowCount stays 0: Null cells reach OnCellValue but are not stored.
  reader.LoadNULLs = true;
  std::vector<std::string> events;
  reader.OnRowHeight = [&](TCustomSpreadSheetFile&, int32_t sheet, int32_t row, int32_t height) {
    events.push_back("row " + std::to_string(sheet) + ":" + std::to_string(row) + "=" + std::to_string(height));
  };
  int32_t nulls = 0;
  size_t records = 0;
  // OnRecord sees each record with its data; more than 8 calls covers at least the records
  // written.
  reader.OnRecord = [&](TCustomSpreadSheetFile&, const TRecordHeader& header, std::span<const uint8_t> data) {
    ++records;
    if (header.Type != 0x00FC) {
      EXPECT_EQ(data.size(), header.Length);
    }
  };
  LoadStream(reader, stream);
  const TSpreadSheet& sheet = reader.Sheets().Sheet(0);
  EXPECT_EQ(sheet.Cells.DeclaredRowCount(), 5);
  EXPECT_EQ(sheet.Cells.DeclaredColCount(), 3);
  EXPECT_EQ(sheet.Cells.RowCount(), 0);  // the Null cells are not stored
  ASSERT_EQ(sheet.ColumnWidths.size(), 256u);
  EXPECT_EQ(sheet.ColumnWidths[2], 3000);
  EXPECT_EQ(sheet.ColumnWidths[255], 100);
  EXPECT_EQ(events, std::vector<std::string>{"row 0:4=300"});
  EXPECT_EQ(reader.Version(), evExcel9);
  EXPECT_GT(records, 8u);

  // The handler is set only for the second load, so the four Nulls are counted once.
  reader.OnCellValue = [&](TCustomSpreadSheetFile&, int32_t, int32_t, int32_t, int32_t, const TCellValue& value,
                           TAlignment) { nulls += value.IsNull(); };
  LoadStream(reader, stream);
  EXPECT_EQ(nulls, 4);  // three from MULBLANK, one BLANK
}

TEST(MSExcel, ANewLoadStartsAfresh) {
  TMSExcel reader;
  // First load: only DATEMODE 1, and no sheets.
  LoadStream(reader, Workbook([](TBiffBuilder& b) { b.Record(0x0022, TBytes().U16(1)); }, {}));
  EXPECT_TRUE(reader.Uses1904Dates());
  LoadStream(reader, SharedStringWorkbook());
  EXPECT_EQ(reader.SharedStrings().Count(), 5);
  // Third load: no SST, so a LABELSST to index 0 gives an empty text. The shared strings and the
  // 1904 flag of earlier loads are gone, and built-in format 14 reads "m/d/yy" again.
  LoadStream(reader, Workbook(nullptr, {{"Nur", [](TBiffBuilder& b) { b.Record(0x00FD, TBytes().U16(0).U16(0).U16(0).U32(0)); }}}));
  EXPECT_EQ(reader.SharedStrings().Count(), 0);
  ASSERT_EQ(reader.Sheets().Count(), 1);
  EXPECT_EQ(Cells(reader, 0), std::vector<std::string>{"A1="});
  EXPECT_EQ(reader.FormatTable()[14].Text, u"m/d/yy");
  // Format 30 has no text in a fresh table.
  EXPECT_TRUE(reader.FormatTable()[30].Text.empty());
  EXPECT_FALSE(reader.Uses1904Dates());
}

}  // namespace
}  // namespace sp
