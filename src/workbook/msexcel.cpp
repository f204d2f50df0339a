/*
 * Reads Excel BIFF workbooks, either from the "Workbook" or "Book" stream of a compound document
 * or, for the Excel 2 to 5 versions, from a plain file of records. TCustomMSExcel keeps the state
 * that the record handlers fill: the number formats, the XF list, the sheet names and the 1904
 * flag. Reset must run first so that the built-in formats exist. TMSExcel picks the container and
 * the version, and RunRecords walks the records in order, reading each body into body_ and passing
 * it to DispatchRecord. BOF records switch between sheets, and BeginWorksheet names each sheet and
 * may jump past a skipped one.
 */
#include "workbook/msexcel.h"

#include <algorithm>
#include <memory>

#include "workbook/compoundfile.h"
#include "workbook/littleendian.h"
#include "support/formatting.h"
#include "support/text1252.h"
#include "workbook/biffrecords.h"
#include "workbook/numberformatkind.h"
#include "workbook/recordinput.h"

namespace sp {

namespace {

// Size that body_ is built with; RunRecords skips a record longer than MaxBodyLength() unread and
// never dispatches it.
constexpr size_t kBodyBufferSize = 32768;

// Pairs of a built-in format index, written as text, and its format code; Reset parses the index
// with std::stoi. Indexes missing from the list, such as 23 to 36, remain default entries in
// formatTable_.
const char* const kBuiltInFormats[][2] = {
    {"0", "General"}, {"1", "0"}, {"2", "0.00"}, {"3", "#,##0"}, {"4", "#,##0.00"},
    {"5", "($#,##0_);($#,##0)"}, {"6", "($#,##0_);[Red]($#,##0)"}, {"7", "($#,##0.00_);($#,##0.00)"},
    {"8", "($#,##0.00_);[Red]($#,##0.00)"}, {"9", "0%"}, {"10", "0.00%"}, {"11", "0.00E+00"},
    {"12", "# ?/?"}, {"13", "# ?\?/??"}, {"14", "m/d/yy"}, {"15", "d-mmm-yy"}, {"16", "d-mmm"},
    {"17", "mmm-yy"}, {"18", "h:mm AM/PM"}, {"19", "h:mm:ss AM/PM"}, {"20", "h:mm"}, {"21", "h:mm:ss"},
    {"22", "m/d/yy h:mm"}, {"37", "(#,##0_);(#,##0)"}, {"38", "(#,##0_);[Red](#,##0)"},
    {"39", "(#,##0.00_);(#,##0.00)"}, {"40", "(#,##0.00_);[Red](#,##0.00)"},
    {"41", "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"}, {"42", "_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
    {"43", "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)"},
    {"44", "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)"}, {"45", "mm:ss"}, {"46", "[h]:mm:ss"},
    {"47", "mm:ss.0"}, {"48", "##0.0E+0"}, {"49", "@"},
};

// Days from 30.12.1899, day 0 of the 1900 system, to 1.1.1904, day 0 of
// the 1904 system.
constexpr double k1904Offset = 1462;

// Turns each byte into one UTF-16 unit, which gives the right text only for ASCII.
std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// `upper` must already be upper case: only the name is converted, through Windows-1252.
bool SameUpper(std::u16string_view name, std::string_view upper) {
  return AnsiUpperCase(Utf16ToAnsi(name)) == upper;
}

}  // namespace

// ---- TCustomMSExcel ---------------------------------------------------------

void TCustomMSExcel::Reset() {
  TSpreadSheetFile::Reset();
  sheetIndex_ = -1;
  uses1904Dates_ = false;
  sheetNames_.Clear();
  xfList_.clear();
  formatTable_.clear();
  sharedStrings_.Clear();
  for (const auto& format : kBuiltInFormats) SetFormat(std::stoi(format[0]), Widen(format[1]));
}

// Negative indexes are ignored. The table grows to index + 1, so SetFormat(164, ...) also creates
// default entries for every gap from 50 to 163.
void TCustomMSExcel::SetFormat(int32_t index, std::u16string text) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= formatTable_.size()) formatTable_.resize(static_cast<size_t>(index) + 1);
  TNumberFormat& format = formatTable_[static_cast<size_t>(index)];
  format.IsDate = IsBuiltInDateTimeFormat(index) || IsDateTimeFormat(text);
  format.Text = std::move(text);
}

// An index below xfList_.size() is taken as an XF and followed to its format, where an XF with
// format 0 or below gives nullptr. Past the XF list, the index is used as a format index directly,
// and past the table the result is nullptr.
const TNumberFormat* TCustomMSExcel::NumberFormatOf(int32_t formatIndex) const {
  if (formatIndex < 0) return nullptr;
  int32_t numberFormat = formatIndex;
  if (static_cast<size_t>(formatIndex) < xfList_.size()) {
    numberFormat = xfList_[static_cast<size_t>(formatIndex)].NumberFormatIndex;
    if (numberFormat <= 0) return nullptr;
  }
  return static_cast<size_t>(numberFormat) < formatTable_.size() ? &formatTable_[static_cast<size_t>(numberFormat)]
                                                                  : nullptr;
}

bool TCustomMSExcel::IsDateFormat(int32_t formatIndex) const {
  const TNumberFormat* format = NumberFormatOf(formatIndex);
  return format && format->IsDate;
}

// Produces one code per index, up to the longer of the two lists; an index without a format keeps
// an empty code. Formats are compared by address, so every XF pointing at format 14 or 22 gets the
// short date. This relies on Reset having filled at least 23 entries.
void TCustomMSExcel::PublishNumberFormats() {
  const std::string& shortDate = FormatSettings().ShortDateFormat;
  std::vector<std::string> codes(std::max(xfList_.size(), formatTable_.size()));
  for (size_t index = 0; index < codes.size(); ++index) {
    const TNumberFormat* format = NumberFormatOf(static_cast<int32_t>(index));
    if (!format) continue;
    // Excel shows these two in the system's short date, whatever they say.
    if (format == &formatTable_[14]) codes[index] = shortDate;
    else if (format == &formatTable_[22]) codes[index] = shortDate + " hh:mm";
    else codes[index] = Utf16ToAnsi(format->Text);
  }
  Sheets().SetNumberFormats(std::move(codes));
}

// In the 1904 system a serial of 100 becomes 1562, while 0.5 stays 0.5.
double TCustomMSExcel::DateTimeSerial(double serial) const {
  // A time of day alone (below one day) is the same in both systems.
  return uses1904Dates_ && serial >= 1 ? serial + k1904Offset : serial;
}

// Only the low two bits count: 2 means centred, 3 means right, and both 0 and 1 mean left.
TAlignment TCustomMSExcel::MapAlignment(uint32_t code) {
  switch (code & 3) {
    case 3: return taRightJustify;
    case 2: return taCenter;
    default: return taLeftJustify;
  }
}

TAlignment TCustomMSExcel::AlignmentOf(int32_t formatIndex) const {
  // An XF index outside the list falls back to left justification.
  if (formatIndex < 0 || static_cast<size_t>(formatIndex) >= xfList_.size()) return taLeftJustify;
  return MapAlignment(static_cast<uint32_t>(xfList_[static_cast<size_t>(formatIndex)].Alignment));
}

// ---- TMSExcel: loading ------------------------------------------------------

TMSExcel::TMSExcel() : body_(kBodyBufferSize) {}

TMSExcel::~TMSExcel() = default;

void TMSExcel::Reset() {
  TCustomMSExcel::Reset();
  // Starting at -1 means a file without cells reports 0 rows and 0 columns, since ReadPlain passes
  // maxRow_ + 1.
  maxRow_ = maxColumn_ = -1;
  dimensionsSeen_ = false;
  dimensionRows_ = dimensionColumns_ = 0;
  nameIndex_ = -1;
  nameByOffset_.clear();
  textPool_.clear();
}

void TMSExcel::ReadFile(const std::string& name) {
  // The stream is shared because the compound document built from it may hold on to it.
  auto file = std::make_shared<THandleStream>(OpenForReading(name));
  if (TCompoundFile::HasSignature(*file)) {
    TCompoundFile document(file);
    ReadCompound(document);
  } else {
    ReadPlain(*file);
  }
}

void TMSExcel::ReadStream(TStream& stream) {
  auto memory = std::make_shared<TMemoryStream>();
  memory->CopyFrom(stream, 0);
  TCompoundFile document(memory);
  ReadCompound(document);
}

// A "Workbook" entry, matched in any case, wins over any "Book" entry. Without either, "Workbook"
// is tried, and only a stream named exactly "Book" counts as Excel 7.
void TMSExcel::ReadCompound(TCompoundFile& document) {
  std::u16string chosen;
  bool workbookFound = false;
  bool encryptedPackage = false;  // an encrypted .xlsx travels in a compound document
  for (const TCompoundElement& element : document.RootElements()) {
    encryptedPackage = encryptedPackage || SameUpper(element.Name, "ENCRYPTEDPACKAGE");
    if (SameUpper(element.Name, "WORKBOOK")) {
      chosen = element.Name;
      workbookFound = true;
    } else if (!workbookFound && chosen.empty() && SameUpper(element.Name, "BOOK")) {
      chosen = element.Name;
    }
  }
  if (chosen.empty()) chosen = u"Workbook";
  version_ = chosen == u"Book" ? evExcel7 : evExcel8;
  std::unique_ptr<TStream> stream = document.OpenStream(chosen);
  // An EncryptedPackage with no workbook stream is reported as encryption rather than as a format
  // error.
  if (!stream && encryptedPackage)
    throw EWorkbookEncrypted("Could not read the password protected file", TReadFaultKind::Encrypted, kNoOffset,
                             "EncryptedPackage");
  if (!stream)
    throw EWorkbookFormatError("File is not valid Excel Workbook", TReadFaultKind::MissingPart, kNoOffset, "Workbook");
  TRecordInput input(*stream);
  RunRecords(input, false);
}

// Maps the BOF record type to the Excel version; any other type fails as NotThisFormat at
// `offset`.
void TMSExcel::SetPlainVersion(uint16_t bofType, uint64_t offset) {
  switch (bofType) {
    case 0x0009: version_ = evExcel2; return;
    case 0x0209: version_ = evExcel3; return;
    case 0x0409: version_ = evExcel4; return;
    case 0x0809: version_ = evExcel5; return;
    default:
      throw EWorkbookFormatError("File is not a Excel file", TReadFaultKind::NotThisFormat, static_cast<int64_t>(offset));
  }
}

// The first header only sets the version. Seeking back to 0 lets RunRecords see that BOF again.
void TMSExcel::ReadPlain(TStream& file) {
  TRecordInput input(file);
  TRecordHeader first;
  if (!input.ReadHeader(first)) throw EWorkbookFormatError("File is not a Excel file", TReadFaultKind::NotThisFormat, 0);
  SetPlainVersion(first.Type, 0);
  input.Seek(0);
  RunRecords(input, true);
  // Dimensions are reported from the cells actually seen when no DIMENSIONS record came or it was
  // too small. For example, 10 declared rows with maxRow_ 12 report 13 rows.
  if (!dimensionsSeen_ || dimensionRows_ <= maxRow_ || dimensionColumns_ <= maxColumn_)
    if (OnDimensions) OnDimensions(*this, sheetIndex_, 0, maxRow_ + 1, 0, maxColumn_ + 1);
}

// Returns false to end the reading.
bool TMSExcel::BeginWorksheet(TRecordInput& input, uint64_t offset) {
  ++sheetIndex_;
  // A sheet's name is the BOUNDSHEET entry that gives this BOF's offset; the
  // entry at the worksheet's position only when no entry does (sheets of
  // other kinds before it would shift the positions).
  const auto byOffset = nameByOffset_.find(static_cast<uint32_t>(offset));
  nameIndex_ = byOffset != nameByOffset_.end() ? byOffset->second : sheetIndex_;
  bool skip = false;
  if (OnSheet) OnSheet(*this, std::u16string(sheetNames_.Strings(nameIndex_).View()), sheetIndex_, skip);
  if (!skip) return true;
  // A skipped sheet jumps to the offset held in the tag of the next name entry. If there is no
  // next entry, or that offset lies at or before this BOF, the reading ends.
  if (sheetIndex_ >= sheetNames_.Count() - 1 || nameIndex_ + 1 >= sheetNames_.Count()) return false;
  // Only forward: a jump back could read the sheet list again and never end.
  const auto next = static_cast<uint32_t>(sheetNames_.Tags(nameIndex_ + 1));
  if (next <= offset) return false;
  input.Seek(next);
  return true;
}

// Records are processed strictly in stream order. After a BOF of a substream kind that is neither
// globals, worksheet nor macro sheet, passingOver keeps its records from being dispatched until
// the next worksheet BOF.
void TMSExcel::RunRecords(TRecordInput& input, bool plain) {
  TProgressReport progress(Progress, input.Size());
  bool passingOver = false;
  TRecordHeader header;
  for (;;) {
    const uint64_t recordStart = input.Position();
    progress.Advance(recordStart);
    if (!input.ReadHeader(header)) break;
    bool haveBody = true;
    // The SST body is not copied into body_; its length is skipped in the stream when
    // DispatchRecord does not take the record.
    if (header.Type != kSst) {
      if (header.Length > MaxBodyLength()) {
        input.Skip(header.Length);
        haveBody = false;
      } else if (!input.Read(body_.data(), header.Length)) {
        break;  // the stream ends inside this record
      }
    }
    // A record that DispatchRecord takes skips the BOF and EOF checks below.
    if (!passingOver && haveBody && DispatchRecord(header, input)) continue;
    if (header.Type == kSst) input.Skip(header.Length);  // an SST that was not read is passed whole
    if (plain) {
      // In a plain file every BOF sets the version again, and a bad BOF type fails at its offset.
      if (IsBof(header.Type)) SetPlainVersion(header.Type, recordStart);
      continue;
    }
    // EOF ends the reading only once the sheet index has reached the last named sheet.
    if (header.Type == kEof && sheetIndex_ >= 0 && sheetIndex_ >= sheetNames_.Count() - 1) break;
    if (IsBof(header.Type)) {
      // The substream kind is the 16-bit value at offset 2 of the BOF body; a body shorter than 4
      // bytes counts as kind 0.
      const uint16_t substream = haveBody && header.Length >= 4 ? Le16(body_.data() + 2) : 0;
      if (substream == kGlobalsSubstream) continue;
      if (substream == kWorksheetSubstream || substream == kMacroSheetSubstream) {
        passingOver = false;
        if (!BeginWorksheet(input, recordStart)) break;
      } else {
        passingOver = true;
      }
    }
  }
  // The cells hold their texts now; a text the pool alone held as well would
  // count as shared with another value.
  decltype(textPool_)().swap(textPool_);
  progress.Complete();
}

// SST records get a zero-length body because their handler reads them from `input`. When
// OnErrorProcess clears `abort`, the error is swallowed and true is returned, so RunRecords moves
// on to the next record.
bool TMSExcel::DispatchRecord(const TRecordHeader& header, TRecordInput& input) {
  const Body body{body_.data(), header.Type == kSst ? 0u : header.Length};
  try {
    if (OnRecord) OnRecord(*this, header, std::span<const uint8_t>(body.data, body.length));
    return HandleRecord(header, body, input);
  } catch (const Exception& error) {
    bool abort = true;
    if (OnErrorProcess) OnErrorProcess(*this, error, abort);
    if (abort) throw;
    return true;  // the record is abandoned, reading goes on
  }
}

}  // namespace sp
