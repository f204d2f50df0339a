/*
 * Reads Office Open XML workbooks from a zip package through the same events as the BIFF reader.
 * ReadArchive finds the workbook part through the package relationships, falling back to
 * "xl/workbook.xml". From the workbook part it takes the sheet list and the date system, and from
 * its relationships the styles and shared strings. Those two are read before any sheet because
 * cells refer to them by index. Each worksheet or macro sheet is then streamed through a
 * TSheetPart, which keeps only the state of the row and cell it is in and delivers cells,
 * dimensions and column widths. sheetIndex_ counts only the sheets of those two kinds.
 */
#include "workbook/msexcelx.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <vector>

#include "support/text1252.h"
#include "workbook/xmlstream.h"
#include "workbook/xmlvalues.h"
#include "workbook/ziparchive.h"

namespace sp {

namespace {

// Number-format ids above this are not kept: the format table is indexed by
// id, and real workbooks number their own formats from 164 upwards.
constexpr int32_t kMaxFormatId = 0xFFFF;
// Excel keeps at most 64,000 cell formats.
constexpr size_t kMaxCellFormats = 65536;
// Column widths reported per sheet: a <col> may span every column, and a
// sheet may repeat it.
constexpr int32_t kMaxWidthEvents = 65536;

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool IsTrue(std::string_view value) { return value == "1" || value == "true"; }

// The text is trimmed, then must be a whole decimal integer. Empty text, trailing characters or an
// overflowing value give false.
bool ParseInt(std::string_view text, int64_t& value) {
  text = Trim(text);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The part a relationship's target names, from the folder of its source part.
std::string ResolvePart(std::string_view sourceFolder, std::string_view target) {
  // A target starting with "/" is taken from the package root; any other is joined to the source
  // folder. ".." removes the previous segment but never climbs above the root, while "." and empty
  // segments are dropped. Example: "xl/" with "worksheets/sheet1.xml" gives
  // "xl/worksheets/sheet1.xml", and "xl/" with "../docProps/app.xml" gives "docProps/app.xml". The
  // loop runs to from == size so that the last segment is taken without a trailing slash.
  std::string path = !target.empty() && target.front() == '/' ? std::string(target.substr(1))
                                                               : std::string(sourceFolder) + std::string(target);
  std::vector<std::string> segments;
  size_t from = 0;
  while (from <= path.size()) {
    const size_t slash = std::min(path.find('/', from), path.size());
    const std::string segment = path.substr(from, slash - from);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    from = slash + 1;
  }
  std::string joined;
  for (const auto& segment : segments) joined += (joined.empty() ? "" : "/") + segment;
  return joined;
}

// Returns the path up to and including its last slash, e.g. "xl/workbook.xml" gives "xl/". A bare
// name gives the root, "".
std::string FolderOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// Example: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
std::string RelationshipsOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  const size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
  return std::string(part.substr(0, nameAt)) + "_rels/" + std::string(part.substr(nameAt)) + ".rels";
}

// The part is fed to the XML parser piece by piece as the archive hands it over. Finish ends the
// parse after the last piece.
void ReadXml(TZipArchive& archive, const std::string& part, TXmlHandler& handler) {
  TXmlStream xml(handler, part);
  archive.ReadPart(part, [&](std::string_view piece) { xml.Feed(piece); });
  xml.Finish();
}

// A cell reference "AB40": 0-based column and row; false when it is not of the form or beyond the limits.
bool ParseReference(std::string_view text, int32_t& column, int32_t& row) {
  // Up to four letters, in either case, are read as base-26 digits counting from 1, so "AB" gives
  // 28 and column 27. Up to seven digits follow, so "AB40" gives row 39. A reference with no
  // letters, no digits or any other character, such as "$A$1" or "A0", fails.
  size_t at = 0;
  int64_t c = 0, r = 0;
  while (at < text.size() && at < 4 && AnsiUpperChar(static_cast<unsigned char>(text[at])) >= 'A' &&
         AnsiUpperChar(static_cast<unsigned char>(text[at])) <= 'Z')
    c = c * 26 + (AnsiUpperChar(static_cast<unsigned char>(text[at++])) - 'A' + 1);
  if (at == 0 || at == text.size() || text.size() - at > 7) return false;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    r = r * 10 + (text[at] - '0');
  }
  if (c > kMaxSheetColumns || r < 1 || r > kMaxSheetRows) return false;
  column = static_cast<int32_t>(c - 1);
  row = static_cast<int32_t>(r - 1);
  return true;
}

// ---- relationships ------------------------------------------------------------

struct TRelationship {
  std::string type;
  std::string part;
};

// Relationships are kept by Id, a repeated Id keeping the last one, and external targets are left
// out. Targets are resolved against the source part's folder. PartOfType walks the std::map in Id
// order, so "first" means the smallest Id string: "rId10" comes before "rId2".
class TRelationshipsPart : public TXmlHandler {
 public:
  explicit TRelationshipsPart(std::string sourceFolder) : folder_(std::move(sourceFolder)) {}
  std::map<std::string, TRelationship> byId;

  // The part of the first relationship whose type ends with `typeTail`.
  std::string PartOfType(std::string_view typeTail) const {
    for (const auto& [id, relationship] : byId)
      if (EndsWith(relationship.type, typeTail)) return relationship.part;
    return {};
  }

  void StartElement(std::string_view name, const TXmlAttributes& a) override {
    if (name != "Relationship" || a.Value("TargetMode") == "External") return;
    byId[std::string(a.Value("Id"))] = {std::string(a.Value("Type")), ResolvePart(folder_, a.Value("Target"))};
  }
  void EndElement(std::string_view) override {}
  void Text(std::string_view) override {}

 private:
  std::string folder_;
};

// ---- workbook -----------------------------------------------------------------

struct TSheetEntry {
  std::u16string name;
  std::string relationshipId;
};

// The sheets are kept in document order, which becomes the order they are read and named.
class TWorkbookPart : public TXmlHandler {
 public:
  std::vector<TSheetEntry> sheets;
  bool date1904 = false;

  void StartElement(std::string_view name, const TXmlAttributes& a) override {
    if (name == "sheet") {
      sheets.push_back({Utf8ToUtf16(a.Value("name")), std::string(a.Value("id"))});
    } else if (name == "workbookPr") {
      date1904 = IsTrue(a.Value("date1904"));
    }
  }
  void EndElement(std::string_view) override {}
  void Text(std::string_view) override {}
};

// ---- text of <si> and <is> ----------------------------------------------------

// Collects the text of a string item: the <t> elements directly in it or in
// its runs, but not those of phonetic runs (<rPh>), which are not shown.
class TStringItem {
 public:
  // phonetic_ counts the open <rPh> elements, so a <t> inside any of them never starts collecting.
  // Text is gathered as UTF-8 and converted once in Take.
  void Start(std::string_view name) {
    if (name == "rPh") ++phonetic_;
    else if (name == "t" && phonetic_ == 0) inText_ = true;
  }
  void End(std::string_view name) {
    if (name == "rPh") --phonetic_;
    else if (name == "t") inText_ = false;
  }
  void Text(std::string_view text) {
    if (inText_) utf8_.append(text);
  }
  bool HasText() const { return !utf8_.empty(); }
  // The text collected since the last Take.
  std::u16string Take() {
    std::u16string text = Utf8ToUtf16(utf8_);
    utf8_.clear();
    return text;
  }

 private:
  std::string utf8_;
  int phonetic_ = 0;
  bool inText_ = false;
};

// Every </si> adds one entry, even an empty one, so each string keeps the index the cells use for
// it. Elements outside <si> are ignored.
class TSharedStringsPart : public TXmlHandler {
 public:
  explicit TSharedStringsPart(TWideStrings& strings) : strings_(strings) {}

  void StartElement(std::string_view name, const TXmlAttributes&) override {
    if (name == "si") inItem_ = true;
    else if (inItem_) item_.Start(name);
  }
  void EndElement(std::string_view name) override {
    if (name == "si") {
      strings_.Add(TWideText(item_.Take()));
      inItem_ = false;
    } else if (inItem_) {
      item_.End(name);
    }
  }
  void Text(std::string_view text) override {
    if (inItem_) item_.Text(text);
  }

 private:
  TWideStrings& strings_;
  TStringItem item_;
  bool inItem_ = false;
};

// ---- styles -------------------------------------------------------------------

int32_t AlignmentCode(std::string_view horizontal) {
  // A code's position in this list is the BIFF horizontal alignment code. An unknown or missing
  // value gives 0, "general".
  static const char* const kCodes[] = {"general", "left", "center", "right", "fill", "justify", "centerContinuous",
                                       "distributed"};
  for (int32_t code = 0; code < 8; ++code)
    if (horizontal == kCodes[code]) return code;
  return 0;
}

class TStylesPart : public TXmlHandler {
 public:
  using TSetFormat = std::function<void(int32_t, std::u16string)>;
  TStylesPart(std::vector<TXLSFormat>& xfs, TSetFormat setFormat) : xfs_(xfs), setFormat_(std::move(setFormat)) {}

  // A <numFmt> registers its format text under its id, once the id is range-checked. A <xf> counts
  // only inside <cellXfs>, so its position is the style index that the cells' s attribute names.
  // Past the cap, further <xf> elements and their <alignment> are ignored. A missing or bad
  // numFmtId gives 0, "General", and the font index stays 0.
  void StartElement(std::string_view name, const TXmlAttributes& a) override {
    if (name == "numFmt") {
      int64_t id;
      if (ParseInt(a.Value("numFmtId"), id) && id >= 0 && id <= kMaxFormatId)
        setFormat_(static_cast<int32_t>(id), Utf8ToUtf16(a.Value("formatCode")));
    } else if (name == "cellXfs") {
      inCellXfs_ = true;
    } else if (name == "xf" && inCellXfs_) {
      inXf_ = xfs_.size() < kMaxCellFormats;
      if (!inXf_) return;
      TXLSFormat xf;
      int64_t id;
      xf.NumberFormatIndex = ParseInt(a.Value("numFmtId"), id) && id >= 0 && id <= kMaxFormatId ? static_cast<int32_t>(id) : 0;
      xfs_.push_back(xf);
    } else if (name == "alignment" && inXf_) {
      // Only the <alignment> child of an accepted cell <xf> sets the horizontal code of the entry
      // just appended.
      xfs_.back().Alignment = AlignmentCode(a.Value("horizontal"));
    }
  }
  void EndElement(std::string_view name) override {
    if (name == "cellXfs") inCellXfs_ = false;
    else if (name == "xf") inXf_ = false;
  }
  void Text(std::string_view) override {}

 private:
  std::vector<TXLSFormat>& xfs_;
  TSetFormat setFormat_;
  bool inCellXfs_ = false;
  bool inXf_ = false;
};

}  // namespace

// ---- worksheet ----------------------------------------------------------------

// Reads one worksheet part and delivers its cells through the reader's events.
class TMSExcelX::TSheetPart : public TXmlHandler {
 public:
  TSheetPart(TMSExcelX& reader, std::string part) : reader_(reader), part_(std::move(part)) {}

  void StartElement(std::string_view name, const TXmlAttributes& a) override;
  void EndElement(std::string_view name) override;
  // A value's text may arrive in several pieces, so it is appended.
  void Text(std::string_view text) override {
    if (inValue_) value_.append(text);
    else if (inInline_) inline_.Text(text);
  }

 private:
  // At most 32 bytes of the reference are quoted in the message.
  [[noreturn]] void BadReference(std::string_view reference) const {
    throw ESpreadSheetError("Cell reference \"" + Utf8ToAnsi(reference.substr(0, 32)) + "\" in workbook part \"" +
                                part_ + "\" lies outside the sheet",
                            TReadFaultKind::BadValue);
  }
  void StartCell(const TXmlAttributes& a);
  void StartRow(const TXmlAttributes& a);
  void Dimension(const TXmlAttributes& a);
  void ColumnWidths(const TXmlAttributes& a);
  void EndCell();
  TCellValue Value();

  TMSExcelX& reader_;
  std::string part_;
  int32_t row_ = -1;
  int32_t column_ = -1;
  bool inSheetData_ = false;
  int32_t widthEvents_ = 0;
  // The cell being read.
  int32_t style_ = 0;
  std::string_view type_;  // one of the literals of StartCell
  bool hasValue_ = false;
  bool inValue_ = false;
  bool inInline_ = false;
  std::string value_;
  TStringItem inline_;
};

// Inside an inline string every element goes to the string item first, so its <t> and runs are not
// read as cell structure. <v>, <c>, <is> and <row> count only within <sheetData>, while
// <dimension> and <col> are taken anywhere.
void TMSExcelX::TSheetPart::StartElement(std::string_view name, const TXmlAttributes& a) {
  if (inInline_) inline_.Start(name);
  else if (name == "v" && inSheetData_) inValue_ = hasValue_ = true;
  else if (name == "c" && inSheetData_) StartCell(a);
  else if (name == "is" && inSheetData_) inInline_ = hasValue_ = true;
  else if (name == "row" && inSheetData_) StartRow(a);
  else if (name == "sheetData") inSheetData_ = true;
  else if (name == "dimension") Dimension(a);
  else if (name == "col") ColumnWidths(a);
}

void TMSExcelX::TSheetPart::EndElement(std::string_view name) {
  if (name == "is" && inInline_) inInline_ = false;
  else if (inInline_) inline_.End(name);
  else if (name == "v") inValue_ = false;
  else if (name == "c" && inSheetData_) EndCell();
  else if (name == "sheetData") inSheetData_ = false;
}

// Without r, the row follows the previous one: from row_ = -1 the 1-based row is 1. A given r must
// be a whole number of at least 1, and a row beyond the sheet's limit raises BadValue. The column
// resets so that cells without r count from column A.
void TMSExcelX::TSheetPart::StartRow(const TXmlAttributes& a) {
  bool found;
  const std::string_view reference = a.Value("r", &found);
  int64_t row = row_ + 2;  // 1-based: the row after the last one
  if (found && (!ParseInt(reference, row) || row < 1)) BadReference(reference);
  if (row > kMaxSheetRows) BadReference(found ? reference : "(a row after 1048576)");
  row_ = static_cast<int32_t>(row - 1);
  column_ = -1;
}

// Without r, the cell takes the next column in the current row. row_ is raised to 0 for cells met
// before any <row>. An absent or unknown t gives "n". type_ views a static literal, so it stays
// valid after the attributes are gone. A negative or oversized style gives 0.
void TMSExcelX::TSheetPart::StartCell(const TXmlAttributes& a) {
  bool found;
  const std::string_view reference = a.Value("r", &found);
  if (found) {
    if (!ParseReference(reference, column_, row_)) BadReference(reference);
  } else if (++column_ >= kMaxSheetColumns) {
    BadReference("(a cell after column XFD)");
  }
  row_ = std::max(row_, 0);
  int64_t style;
  style_ = ParseInt(a.Value("s"), style) && style >= 0 && style <= INT32_MAX ? static_cast<int32_t>(style) : 0;
  const std::string_view type = a.Value("t");
  static constexpr std::string_view kTypes[] = {"s", "str", "inlineStr", "b", "e", "d"};
  type_ = "n";
  for (std::string_view known : kTypes)
    if (type == known) type_ = known;
  hasValue_ = false;
  value_.clear();
}

// A cell with neither <v> nor <is> becomes an empty cell, and only when LoadNULLs is set.
void TMSExcelX::TSheetPart::EndCell() {
  // A formula whose result is the empty string gives no cell, as in BIFF.
  if (!hasValue_ || (type_ == "str" && value_.empty())) {
    if (reader_.LoadNULLs) reader_.DeliverCell(row_, column_, style_, TCellValue());
    return;
  }
  reader_.DeliverCell(row_, column_, style_, Value());
}

// Inline text takes precedence over the cell's type. "s" indexes the shared strings, "b" is true
// only for "1" or "true", and "d" is an ISO date-time. For "n", the date test needs the style to
// lie inside the XF list, because IsDateFormat reads an index beyond it as a number-format id.
// Example: s="3" with the fourth cellXfs entry using numFmtId 14 gives a DateTime.
TCellValue TMSExcelX::TSheetPart::Value() {
  if (inline_.HasText() || (type_ == "inlineStr" && value_.empty())) return TCellValue::Text(inline_.Take());
  if (type_ == "s") {
    int64_t index;
    // An index outside the table gives an empty text, as BIFF's LABELSST.
    if (!ParseInt(value_, index) || index < 0 || index > INT32_MAX) return TCellValue::Text(TWideText());
    return TCellValue::Text(reader_.sharedStrings_.Strings(static_cast<int32_t>(index)));
  }
  if (type_ == "b") return TCellValue::Boolean(IsTrue(Trim(value_)));
  double number;
  if (type_ == "d" && ParseIsoDateTime(value_, number)) return TCellValue::DateTime(number);
  if (type_ == "n" && ParseXmlNumber(value_, number)) {
    const bool isDate = static_cast<size_t>(style_) < reader_.xfList_.size() && reader_.IsDateFormat(style_);
    return isDate ? TCellValue::DateTime(reader_.DateTimeSerial(number)) : TCellValue::Number(number);
  }
  // Formula strings, error values, and what is not of its type's form: the
  // text as it stands.
  return TCellValue::Text(Utf8ToUtf16(value_));
}

// "A1:D10" reports first row 0, 10 as one past the last row, first column 0 and 4 as one past the
// last column. A single "B2" serves as both ends. A reference that does not parse reports nothing.
void TMSExcelX::TSheetPart::Dimension(const TXmlAttributes& a) {
  const std::string_view ref = a.Value("ref");
  const size_t colon = ref.find(':');
  int32_t firstColumn, firstRow, lastColumn, lastRow;
  if (!ParseReference(ref.substr(0, colon), firstColumn, firstRow) ||
      !ParseReference(colon == std::string_view::npos ? ref : ref.substr(colon + 1), lastColumn, lastRow))
    return;
  if (reader_.OnDimensions)
    reader_.OnDimensions(reader_, reader_.sheetIndex_, firstRow, lastRow + 1, firstColumn, lastColumn + 1);
}

// min and max are 1-based and clamped to the sheet's columns. The width, in characters, is clamped
// to 0..255 and scaled by 256, so 8.43 gives 2158. The per-sheet event cap counts columns even
// when no handler is set.
void TMSExcelX::TSheetPart::ColumnWidths(const TXmlAttributes& a) {
  int64_t first, last;
  double width;
  if (!ParseInt(a.Value("min"), first) || !ParseInt(a.Value("max"), last) || !ParseXmlNumber(a.Value("width"), width))
    return;
  first = std::max<int64_t>(first, 1);
  last = std::min<int64_t>(last, kMaxSheetColumns);
  // BIFF's unit: 1/256 of a character.
  const auto units = static_cast<int32_t>(std::clamp(width, 0.0, 255.0) * 256);
  for (int64_t column = first; column <= last && widthEvents_ < kMaxWidthEvents; ++column, ++widthEvents_)
    if (reader_.OnColumnWidth) reader_.OnColumnWidth(reader_, reader_.sheetIndex_, static_cast<int32_t>(column - 1), units);
}

// ---- the reader ---------------------------------------------------------------

void TMSExcelX::ReadFile(const std::string& name) {
  TZipArchive archive(OpenForReading(name));
  ReadArchive(archive);
}

// The stream is rewound and read whole into memory for the archive.
void TMSExcelX::ReadStream(TStream& stream) {
  stream.SetPosition(0);
  TZipArchive archive(stream.ReadRest());
  ReadArchive(archive);
}

// The style index serves as the XF index for both the format and the alignment. Unlike the BIFF
// path, no highest row or column is tracked.
void TMSExcelX::DeliverCell(int32_t row, int32_t column, int32_t style, const TCellValue& value) {
  if (OnCellValue) OnCellValue(*this, sheetIndex_, row, column, style, value, AlignmentOf(style));
}

// The version is set to Excel 2007 and later before any part is read.
void TMSExcelX::ReadArchive(TZipArchive& archive) {
  archive.ReportProgress(Progress);
  version_ = evExcel12;
  std::string workbookPart = "xl/workbook.xml";
  // Package relationships are optional. Their officeDocument relationship names the workbook part
  // when present.
  if (archive.Contains("_rels/.rels")) {
    TRelationshipsPart package("");
    ReadXml(archive, "_rels/.rels", package);
    const std::string office = package.PartOfType("/officeDocument");
    if (!office.empty()) workbookPart = office;
  }
  TWorkbookPart workbook;
  ReadXml(archive, workbookPart, workbook);
  uses1904Dates_ = workbook.date1904;

  const std::string relationshipsPart = RelationshipsOf(workbookPart);
  TRelationshipsPart relationships(FolderOf(workbookPart));
  // Without the workbook's relationships the map stays empty, so the first listed sheet raises
  // MissingPart.
  if (archive.Contains(relationshipsPart)) ReadXml(archive, relationshipsPart, relationships);

  // Styles and shared strings are read before the sheets, whose cells refer to both by index.
  const std::string stylesPart = relationships.PartOfType("/styles");
  if (!stylesPart.empty() && archive.Contains(stylesPart)) {
    TStylesPart styles(xfList_, [this](int32_t id, std::u16string text) { SetFormat(id, std::move(text)); });
    ReadXml(archive, stylesPart, styles);
  }
  const std::string sharedPart = relationships.PartOfType("/sharedStrings");
  if (!sharedPart.empty() && archive.Contains(sharedPart)) {
    TSharedStringsPart shared(sharedStrings_);
    ReadXml(archive, sharedPart, shared);
  }

  for (const TSheetEntry& entry : workbook.sheets) {
    // A name is added for every listed sheet, chart sheets included, and before the MissingPart
    // check. SheetNames can therefore hold more entries than the sheets read.
    sheetNames_.Add(TWideText(entry.name));
    const auto found = relationships.byId.find(entry.relationshipId);
    if (found == relationships.byId.end())
      throw ESpreadSheetError("Workbook part of sheet \"" + Utf16ToAnsi(entry.name) + "\" is missing",
                              TReadFaultKind::MissingPart);
    const TRelationship& sheet = found->second;
    // Chart sheets and dialog sheets hold no cells; macro sheets are read as
    // the BIFF reader reads them.
    if (!EndsWith(sheet.type, "/worksheet") && !EndsWith(sheet.type, "/xlMacrosheet")) continue;
    ++sheetIndex_;
    bool skip = false;
    // A skipped sheet still uses up its index, so the indexes of later sheets match the order the
    // handler saw them in.
    if (OnSheet) OnSheet(*this, entry.name, sheetIndex_, skip);
    if (skip) continue;
    TSheetPart part(*this, sheet.part);
    ReadXml(archive, sheet.part, part);
  }
  // Progress is marked complete only after the last sheet; a fault leaves it unfinished.
  archive.CompleteProgress();
}

}  // namespace sp
