/*
 * Tests the workbook cell model: the 12-byte cell value and its shared texts, wide texts made and
 * freed on different threads, per-workbook number formats, and how cell values are shown under
 * regional formats. It also covers Excel column names, the sheet list, the sparse cell store and
 * its bounds, and the wide string list. ScriptedReader's ReadFile and ReadStream just run a script
 * from the test, so LoadFromStream can drive the reader's event handlers without any real file
 * format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "support/formatting.h"
#include "support/text1252.h"
#include "workbook/cellreference.h"
#include "workbook/celltext.h"
#include "workbook/spreadsheetfile.h"
#include "workbook/widestrings.h"

namespace sp {
namespace {

// Converts the UTF-16 caption to ANSI so it can be compared with narrow literals.
std::string Caption(const TSpreadSheet& sheet) { return Utf16ToAnsi(sheet.Caption); }

TEST(CellValue, HoldsEachKindInTwelveBytes) {
  EXPECT_EQ(sizeof(TCellValue), 12u);
  EXPECT_TRUE(TCellValue().IsNull());
  EXPECT_EQ(TCellValue::Integer(-7).AsInteger(), -7);
  EXPECT_EQ(TCellValue::Number(1.25).AsDouble(), 1.25);
  EXPECT_EQ(TCellValue::DateTime(45366.5).Kind(), TValueKind::DateTime);
  EXPECT_TRUE(TCellValue::Boolean(true).AsBoolean());
  EXPECT_EQ(TCellValue::Text(u"Größe").AsText(), u"Größe");
  // Equal payloads of different kinds must compare unequal, so the kind is part of equality.
  EXPECT_NE(TCellValue::Number(2), TCellValue::DateTime(2));
  EXPECT_NE(TCellValue::Integer(1), TCellValue::Boolean(true));
}

TEST(CellValue, CopiesAreIndependentValuesSharingTheCharacters) {
  TCellValue a = TCellValue::Text(u"geteilt");
  TCellValue b = a;
  // Equal data pointers show that the copy shares the characters instead of duplicating them.
  EXPECT_EQ(a.AsText().data(), b.AsText().data());
  a = TCellValue::Number(3);
  EXPECT_EQ(b.AsText(), u"geteilt");
  TCellValue c = std::move(b);
  EXPECT_TRUE(b.IsNull());  // NOLINT: a moved-from value is Null
  EXPECT_EQ(c.AsText(), u"geteilt");
  // Self-assignment must leave the shared text intact.
  c = c;
  EXPECT_EQ(c.AsText(), u"geteilt");
}

// Short texts are cut from chunks of the thread that makes them; they stay
// whole however many of them other threads release and keep, and a built
// text keeps only the room it filled (under AddressSanitizer a chunk freed
// too early or never shows).
TEST(WideText, ShortTextsOutliveTheThreadThatMadeThemAndAnyOrderOfRelease) {
  constexpr int kTexts = 20000;  // several chunks
  std::vector<TWideText> texts;
  std::thread maker([&] {
    for (int i = 0; i < kTexts; ++i) {
      const std::u16string digits = AnsiToUtf16(std::to_string(i));
      // Build is given room for the digits plus 8, and the callback returns how many characters it
      // actually wrote.
      texts.push_back(TWideText::Build(digits.size() + 8, [&](char16_t* out) {
        return static_cast<size_t>(digits.copy(out, digits.size()));
      }));
    }
    texts.emplace_back(std::u16string(5000, u'L'));  // a long one has a block of its own
  });
  maker.join();
  std::thread releaser([&] {
    // Releases the even-indexed texts on a second thread, after the thread that made them has
    // ended.
    for (size_t i = 0; i < kTexts; i += 2) texts[i] = TWideText();
  });
  releaser.join();
  for (int i = 1; i < kTexts; i += 2) ASSERT_EQ(texts[static_cast<size_t>(i)].View(), AnsiToUtf16(std::to_string(i)));
  EXPECT_EQ(texts.back().Length(), 5000u);
  const TWideText copy = texts[1];
  EXPECT_FALSE(TCellValue::Text(TWideText(u"allein")).SharesText());
  // Only the text that copy still holds shares its characters with another TWideText.
  EXPECT_TRUE(TCellValue::Text(copy).SharesText());
}

// One table per workbook: a cell names its format by its FormatIndex, so a
// stored cell stays at sixteen bytes.
TEST(SpreadSheets, NumberFormatsByFormatIndex) {
  EXPECT_EQ(sizeof(TSMICell), 16u);
  TSpreadSheets sheets;
  sheets.SetNumberFormats({"", "00000", "0%"});
  EXPECT_EQ(sheets.NumberFormat(1), "00000");
  EXPECT_EQ(sheets.NumberFormat(2), "0%");
  // Index 0 is the empty format itself; negative indices, indices past the end and INT32_MAX also
  // read empty.
  for (const int32_t none : {-1, 0, 3, INT32_MAX}) EXPECT_EQ(sheets.NumberFormat(none), "") << none;
  sheets.AddSheet();
  sheets.Clear();
  EXPECT_EQ(sheets.Count(), 0);
  // Clear drops the format table as well as the sheets.
  EXPECT_EQ(sheets.NumberFormat(1), "");
}

TEST(CellText, FollowsTheRegionalFormats) {
  struct Case {
    TCellValue value;
    std::string text;
  };
  // These results assume the default settings: a comma as decimal separator and day.month.year
  // dates. For example, 45366.75 adds 18:00:00 because 0.75 of a day is 18 hours. 2958465 is the
  // last serial shown as a date, and 2958466 falls back to a plain number. Characters outside the
  // code page become "?".
  const std::vector<Case> cases = {
      {TCellValue(), ""},
      {TCellValue::Boolean(true), "True"},
      {TCellValue::Boolean(false), "False"},
      {TCellValue::Integer(-42), "-42"},
      {TCellValue::Number(1.5), "1,5"},
      {TCellValue::Number(1234567.891), "1234567,891"},
      {TCellValue::Number(1e20), "1E20"},
      {TCellValue::DateTime(45366), "15.03.2024"},
      {TCellValue::DateTime(45366.75), "15.03.2024 18:00:00"},
      {TCellValue::DateTime(0.5), "12:00:00"},
      {TCellValue::DateTime(-1.21332e184), "-1,21332E184"},
      {TCellValue::DateTime(2958466), "2958466"},
      {TCellValue::DateTime(2958465), "31.12.9999"},
      {TCellValue::DateTime(std::nan("")), "NAN"},
      {TCellValue::Text(u"Maß Ω → 5 €"), Ansi("Maß ? ? 5 €")},
      {TCellValue::Text(u""), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CellText(c.value), c.text);
}

TEST(CellText, UsesTheDecimalSeparatorInForce) {
  TFormatSettings saved = FormatSettings();
  FormatSettings().DecimalSeparator = '.';
  EXPECT_EQ(CellText(TCellValue::Number(2.75)), "2.75");
  // Restores the global settings so later tests see the defaults; an EXPECT failure does not
  // return early, so this line always runs.
  FormatSettings() = saved;
}

TEST(ExcelColumnName, NamesColumnsAsExcelDoes) {
  // Names count in bijective base 26: 25 is Z and 26 is AA. Column 65536 wraps to A, which is why
  // only columns up to 65535 are checked in reverse below.
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}, {255, "IV"},
      {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}, {65536, "A"}, {65535, "CRXP"}};
  for (const auto& [column, name] : cases) EXPECT_EQ(ExcelColumnName(column), name) << column;
  EXPECT_EQ(ExcelCellReference(27, 39), "AB40");
  for (const auto& [column, name] : cases) {
    if (column <= 65535) {
      EXPECT_EQ(ExcelColumnIndex(name), column) << name;
    }
  }
  // Rejected with -1: empty names, names holding digits, CRXQ (past 65535), names that are too
  // long, non-ASCII names and names with a leading space; lower case is accepted.
  for (const std::string_view name : {"", "A1", "CRXQ", "AAAAA", "\xC4", " A"}) EXPECT_EQ(ExcelColumnIndex(name), -1) << name;
  EXPECT_EQ(ExcelColumnIndex("ab"), 27);
}

TEST(SpreadSheets, ItemAccessAppendsBeyondTheEnd) {
  TSpreadSheets sheets;
  EXPECT_EQ(sheets.Count(), 0);
  EXPECT_EQ(sheets.AddSheet(), 0);
  // With one sheet present, asking for index 3 appends exactly one sheet and returns it; its
  // default caption counts from one.
  TSpreadSheet& appended = sheets.Items(3);
  EXPECT_EQ(sheets.Count(), 2);
  EXPECT_EQ(&appended, &sheets.Items(1));
  EXPECT_EQ(Caption(appended), "Arbeitsblatt2");
  EXPECT_EQ(&sheets.Items(-5), &sheets.Items(0));
  // Delete does not clamp the way Items does; an index past the end throws.
  EXPECT_THROW(sheets.Delete(2), EStringListError);
  sheets.Delete(0);
  EXPECT_EQ(Caption(sheets.Sheet(0)), "Arbeitsblatt2");
  sheets.Clear();
  EXPECT_EQ(sheets.Count(), 0);
}

TEST(SpreadSheetCells, CountsFollowTheStoredCells) {
  TSpreadSheetCells cells;
  // Arguments are column, row, format, alignment, value: column 5 and row 7 give 8 rows and 6
  // columns.
  cells.SetCell(5, 7, 3, taCenter, TCellValue::Integer(1));
  EXPECT_EQ(cells.RowCount(), 8);
  EXPECT_EQ(cells.ColCount(), 6);
  EXPECT_TRUE(cells.GetCell(0, 0).IsNull());
  EXPECT_TRUE(cells.GetCell(6, 7).IsNull());
  EXPECT_TRUE(cells.GetCell(-1, 7).IsNull());
  EXPECT_TRUE(cells.GetCell(5, 100).IsNull());
  const TSMICell* cell = cells.Cell(5, 7);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->FormatIndex, 3);
  EXPECT_EQ(cell->Alignment, taCenter);

  cells.SetCell(9, 9, 0, taLeftJustify, TCellValue());  // Null stores nothing
  EXPECT_EQ(cells.RowCount(), 8);
  EXPECT_EQ(cells.ColCount(), 6);

  // Overwriting a cell replaces its format and alignment as well as its value.
  cells.SetCell(5, 7, -1, taRightJustify, TCellValue::Text(u"neu"));
  EXPECT_EQ(cells.GetCell(5, 7).AsText(), u"neu");
  EXPECT_EQ(cells.Cell(5, 7)->FormatIndex, -1);
  EXPECT_EQ(cells.Cell(5, 7)->Alignment, taRightJustify);

  EXPECT_THROW(cells.SetCell(-1, 0, 0, taLeftJustify, TCellValue::Integer(1)), EStringListError);
  EXPECT_THROW(cells.SetCell(0, -1, 0, taLeftJustify, TCellValue::Integer(1)), EStringListError);
  // Beyond any format's columns: only a damaged file names such a cell.
  EXPECT_THROW(cells.SetCell(65536, 0, 0, taLeftJustify, TCellValue::Integer(1)), EStringListError);
  cells.SetCell(65535, 7, 0, taLeftJustify, TCellValue::Integer(2));
  EXPECT_EQ(cells.GetCell(65535, 7).AsInteger(), 2);
  EXPECT_EQ(cells.Cell(65535, 7)->Column, 65535);
  EXPECT_EQ(cells.ColCount(), 65536);
  // Column 65541 must not be cut to 16 bits and read back column 5.
  EXPECT_TRUE(cells.GetCell(65536 + 5, 7).IsNull());  // no wrap-around to column 5

  cells.SetDeclaredBounds(1, 1);  // does not shrink while AutoExpand is on
  EXPECT_EQ(cells.RowCount(), 8);
  EXPECT_EQ(cells.ColCount(), 65536);
  cells.SetAutoExpand(false);
  // With AutoExpand off, the declared bounds set the counts even below the stored cells.
  cells.SetDeclaredBounds(2, 3);
  EXPECT_EQ(cells.RowCount(), 2);
  EXPECT_EQ(cells.ColCount(), 3);
  // Clear also resets the declared bounds but leaves AutoExpand off.
  cells.Clear();
  EXPECT_EQ(cells.RowCount(), 0);
  EXPECT_EQ(cells.DeclaredColCount(), 0);
  EXPECT_FALSE(cells.AutoExpand());
  EXPECT_TRUE(cells.Rows().empty());
}

TEST(SpreadSheetCells, CellsArrivingOutOfOrderAreOrderedAndTheLastWriteWins) {
  TSpreadSheetCells cells;
  // Pairs are column and row; (1,2) and (3,2) are written twice, so the later values 4 and 6 win.
  const std::vector<std::pair<int32_t, int32_t>> writes = {{3, 2}, {1, 2}, {2, 0}, {0, 5}, {1, 2}, {0, 0}, {3, 2}};
  int32_t n = 0;
  for (const auto& [column, row] : writes) {
    cells.SetCell(column, row, n, taLeftJustify, TCellValue::Integer(n));
    ++n;
  }
  std::vector<std::string> seen;
  for (const TSpreadSheetRow& row : cells.Rows())
    for (const auto& entry : row.Cols().Entries())
      seen.push_back(ExcelCellReference(entry.Column, row.Index()) + "=" + CellText(entry.Value));
  // Rows come out as 0, 2, 5 and columns in order within each row; references print the row plus
  // one.
  EXPECT_EQ(seen, (std::vector<std::string>{"A1=5", "C1=2", "B3=4", "D3=6", "A6=3"}));
  // Count is the column extent, not the number of entries: row 2 holds only B and D, and D gives
  // 4.
  EXPECT_EQ(cells.Row(2)->Cols().Count(), 4);
  EXPECT_EQ(cells.Row(1), nullptr);
  EXPECT_EQ(cells.GetCell(3, 2).AsInteger(), 6);
  cells.SetCell(2, 2, 0, taLeftJustify, TCellValue::Integer(9));  // into an ordered row's middle
  EXPECT_EQ(cells.GetCell(2, 2).AsInteger(), 9);
  EXPECT_EQ(cells.Row(2)->Cols().Entries().size(), 3u);
}

TEST(WideStrings, InvalidIndicesReadEmptyAndRefuseChanges) {
  TWideStrings list;
  EXPECT_EQ(list.Add(TWideText(u"Blatt"), 1234), 0);
  EXPECT_EQ(list.Strings(0).View(), u"Blatt");
  EXPECT_EQ(list.Tags(0), 1234);
  // Reads out of range give an empty text or tag 0 instead of throwing.
  EXPECT_TRUE(list.Strings(1).Empty());
  EXPECT_EQ(list.Tags(-1), 0);
  for (int32_t bad : {-1, 1}) {
    try {
      list.SetString(bad, TWideText(u"x"));
      ADD_FAILURE() << "no failure";
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), "WideStrings index out of bounds");
    }
    EXPECT_THROW(list.Delete(bad), EStringListError);
  }
  list.SetTag(0, 7);
  EXPECT_EQ(list.Tags(0), 7);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 0);
}

// A reader that raises the events its script gives it.
class ScriptedReader : public TSpreadSheetFile {
 public:
  std::function<void(ScriptedReader&)> script;

 protected:
  // Both read paths only run the script, so loading tests the event handlers alone.
  void ReadFile(const std::string&) override { script(*this); }
  void ReadStream(TStream&) override { script(*this); }
};

TEST(SpreadSheetFile, DefaultHandlersFillTheModel) {
  ScriptedReader reader;
  // The default handlers drop cells beyond these limits.
  reader.Range.LastCol = 10;
  reader.Range.LastRow = 100;
  reader.script = [](ScriptedReader& r) {
    bool skip = false;
    r.OnSheet(r, u"Übersicht", 0, skip);
    // The declared column count is cut to Range.LastCol, 10, as the checks below expect.
    r.OnDimensions(r, 0, 0, 1, 0, 50);
    // Arguments are sheet, row, column, format, value, alignment: row 7 and column 5 give 8 rows
    // and 6 columns.
    r.OnCellValue(r, 0, 7, 5, 2, TCellValue::Number(1.5), taRightJustify);
    r.OnCellValue(r, 0, 0, 11, 0, TCellValue::Integer(1), taLeftJustify);   // beyond Range.LastCol
    r.OnCellValue(r, 0, 101, 0, 0, TCellValue::Integer(1), taLeftJustify);  // beyond Range.LastRow
    r.OnCellValue(r, 0, 3, 3, 0, TCellValue(), taLeftJustify);              // Null
    r.OnCellValue(r, 0, -4, 0, 0, TCellValue::Integer(1), taLeftJustify);   // refused by the store, dropped
    r.OnColumnWidth(r, 0, 3, 2560);
    // Sheet 5 does not exist yet, so one sheet is appended, captioned Arbeitsblatt2, as Items
    // does.
    r.OnCellValue(r, 5, 0, 0, 0, TCellValue::Boolean(true), taLeftJustify);  // appends a sheet
  };
  TMemoryStream none;
  reader.LoadFromStream(none);
  ASSERT_EQ(reader.Sheets().Count(), 2);
  const TSpreadSheet& first = reader.Sheets().Sheet(0);
  EXPECT_EQ(Caption(first), Ansi("Übersicht"));
  EXPECT_EQ(first.Cells.RowCount(), 8);
  EXPECT_EQ(first.Cells.ColCount(), 6);
  EXPECT_EQ(first.Cells.DeclaredRowCount(), 1);
  EXPECT_EQ(first.Cells.DeclaredColCount(), 10);  // limited by Range.LastCol
  // The width list grows up to column 3, with zeros for the columns before it.
  EXPECT_EQ(first.ColumnWidths, (std::vector<int32_t>{0, 0, 0, 2560}));
  EXPECT_EQ(reader.GetCellValue(0, 7, 5).AsDouble(), 1.5);
  EXPECT_EQ(Caption(reader.Sheets().Sheet(1)), "Arbeitsblatt2");
  EXPECT_TRUE(reader.GetCellValue(1, 0, 0).AsBoolean());
}

TEST(SpreadSheetFile, OwnHandlersReceiveTheContentInstead) {
  ScriptedReader reader;
  std::vector<int32_t> rows;
  reader.OnCellValue = [&rows](TCustomSpreadSheetFile&, int32_t, int32_t row, int32_t, int32_t, const TCellValue&,
                               TAlignment) { rows.push_back(row); };
  reader.script = [](ScriptedReader& r) { r.OnCellValue(r, 0, 4, 0, 0, TCellValue::Integer(1), taLeftJustify); };
  TMemoryStream none;
  reader.LoadFromStream(none);
  EXPECT_EQ(rows, std::vector<int32_t>{4});
  EXPECT_EQ(reader.Sheets().Count(), 0);
}

TEST(SpreadSheetFile, RefusesMissingNamesBeforeResetting) {
  ScriptedReader reader;
  // The script leaves one sheet, showing that a refused load keeps the previous model.
  reader.script = [](ScriptedReader& r) { r.Sheets().AddSheet(); };
  TMemoryStream none;
  reader.LoadFromStream(none);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"   ", "File is not defined."}, {"", "File is not defined."}, {"/no/such/file.xls", "File is not exists."}};
  for (const auto& [name, message] : cases) {
    try {
      reader.LoadFromFile(name);
      ADD_FAILURE() << "no failure for " << name;
    } catch (const EWorkbookMissing& e) {
      EXPECT_EQ(e.Message(), message);
    }
    EXPECT_EQ(reader.Sheets().Count(), 1);
  }
  EXPECT_TRUE(reader.FileName.empty());
}

}  // namespace
}  // namespace sp
