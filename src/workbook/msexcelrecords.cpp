// The record handler of TMSExcel: what each BIFF record contributes.
#include <algorithm>
#include <string>

#include "workbook/littleendian.h"
#include "support/text1252.h"
#include "workbook/biffrecords.h"
#include "workbook/msexcel.h"
#include "workbook/recordinput.h"
#include "workbook/sharedstrings.h"

namespace sp {

namespace {

// BIFF has 256 columns; column ranges of COLINFO reach further only in
// damaged files, and each column costs one event.
constexpr uint32_t kLastColumn = 255;

// Maps a BIFF error code to the text Excel shows for it. Any other code gives a readable fallback,
// e.g. code 5 gives "Unknown error code 5". Each byte of the ASCII text is widened to one UTF-16
// unit.
std::u16string ErrorText(uint8_t code) {
  const char* text = nullptr;
  switch (code) {
    case 0: text = "#NULL!"; break;
    case 7: text = "#DIV/0!"; break;
    case 15: text = "#VALUE!"; break;
    case 23: text = "#REF!"; break;
    case 29: text = "#NAME?"; break;
    case 36: text = "#NUM!"; break;
    case 42: text = "#N/A"; break;
    default: break;
  }
  const std::string s = text ? text : "Unknown error code " + std::to_string(code);
  return std::u16string(s.begin(), s.end());
}

// Decodes a 32-bit RK value. With bit 1 set, the upper 30 bits are a signed integer: casting to
// int32_t before dividing by 4 keeps the sign, so 0xFFFFFFFE gives -1. Otherwise the upper 30 bits
// become the top of an IEEE double whose lower 34 bits are zero. Bit 0 divides the result by 100.
// Example: 0x1F7 gives 500 / 4 = 125, then 1.25.
double RkNumber(uint32_t rk) {
  double value;
  if (rk & 2) {
    value = static_cast<int32_t>(rk & ~3u) / 4.0;
  } else {
    const uint64_t bits = static_cast<uint64_t>(rk & ~3u) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return rk & 1 ? value / 100 : value;
}

}  // namespace

// Converts each byte through the code-page map into chars_. The count is clamped to the bytes left
// in the body, so a length field reaching past the record gives a shorter string, and a start
// beyond the body gives an empty view.
std::u16string_view TMSExcel::AnsiChars(Body body, size_t at, size_t count) {
  chars_.clear();
  if (at >= body.length) return {};
  count = std::min(count, body.length - at);
  chars_.resize(count);
  for (size_t i = 0; i < count; ++i) chars_[i] = static_cast<char16_t>(AnsiToCodePoint(body.data[at + i]));
  return chars_;
}

// Bit 0 of the flags chooses 16-bit characters; without it the characters are single code-page
// bytes. Bits 0x08 and 0x04 announce a 2-byte run count and a 4-byte phonetic size before the
// characters, which are stepped over. Example: flags 0x09 at 7 puts the characters at 10, two
// bytes each. The runs and phonetic data that follow the characters are not read. The count is
// clamped to the whole character pairs left.
std::u16string_view TMSExcel::UnicodeChars(Body body, size_t flagsAt, size_t count) {
  if (flagsAt >= body.length) return {};
  const uint8_t flags = body.data[flagsAt];
  size_t at = flagsAt + 1;
  if (flags & 0x08) at += 2;  // count of formatting runs
  if (flags & 0x04) at += 4;  // size of the phonetic block
  if (!(flags & 0x01)) return AnsiChars(body, at, count);
  chars_.clear();
  if (at >= body.length) return {};
  count = std::min(count, (body.length - at) / 2);
  chars_.resize(count);
  for (size_t i = 0; i < count; ++i) chars_[i] = static_cast<char16_t>(Le16(body.data + at + 2 * i));
  return chars_;
}

// BIFF8 strings carry a flags byte at `at`; earlier versions start their code-page bytes there.
std::u16string_view TMSExcel::StringChars(Body body, size_t at, size_t count) {
  return IsBiff8() ? UnicodeChars(body, at, count) : AnsiChars(body, at, count);
}

// A hit returns the stored text, so equal cell texts share one set of characters. On a miss the
// new text is returned either way, but it is only entered while the pool is below its limit. Its
// key is a view of the stored text's own characters.
TWideText TMSExcel::Pooled(std::u16string_view text) {
  // Bounded, so that a workbook of distinct texts does not grow the pool
  // beyond its use.
  constexpr size_t kPoolLimit = 100000;
  if (const auto found = textPool_.find(text); found != textPool_.end()) return found->second;
  TWideText made(text);
  if (textPool_.size() < kPoolLimit) textPool_.emplace(made.View(), made);
  return made;
}

// The highest row and column are tracked for every cell, including when no OnCellValue handler is
// set. The cell goes to the current worksheet, sheetIndex_.
void TMSExcel::Deliver(int32_t row, int32_t column, int32_t formatIndex, const TCellValue& value, TAlignment alignment) {
  maxRow_ = std::max(maxRow_, row);
  maxColumn_ = std::max(maxColumn_, column);
  if (OnCellValue) OnCellValue(*this, sheetIndex_, row, column, formatIndex, value, alignment);
}

// The XF index decides whether a number is a date. A date serial is moved into the 1900 system, so
// 1904-based workbooks report the same days.
void TMSExcel::DeliverNumber(int32_t row, int32_t column, int32_t formatIndex, double value) {
  const TCellValue cell =
      IsDateFormat(formatIndex) ? TCellValue::DateTime(DateTimeSerial(value)) : TCellValue::Number(value);
  Deliver(row, column, formatIndex, cell, AlignmentOf(formatIndex));
}

void TMSExcel::DeliverRk(int32_t row, int32_t column, int32_t formatIndex, uint32_t rk) {
  DeliverNumber(row, column, formatIndex, RkNumber(rk));
}

// BIFF8 stores a 32-bit first row and row limit, then 16-bit column fields. For the earlier layout
// the first row and column stay 0, and the counts are the 16-bit values at 2 and 6 plus one, e.g.
// 9 gives 10. A body too short leaves the sheet's dimension state untouched and reports nothing.
void TMSExcel::HandleDimensions(Body body) {
  const uint8_t* d = body.data;
  int32_t firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
  if (IsBiff8()) {
    if (body.length < 12) return;
    firstRow = static_cast<int32_t>(Le32(d));
    rows = static_cast<int32_t>(Le32(d + 4));
    firstColumn = Le16(d + 8);
    columns = Le16(d + 10);
  } else {
    if (body.length < 8) return;
    rows = Le16(d + 2) + 1;
    columns = Le16(d + 6) + 1;
  }
  dimensionsSeen_ = true;
  dimensionRows_ = rows;
  dimensionColumns_ = columns;
  if (OnDimensions) OnDimensions(*this, sheetIndex_, firstRow, rows, firstColumn, columns);
}

// A string result is stored in the record after the FORMULA. A shared, array or table definition
// in between is skipped first. Any other record is left for the record loop by seeking back to its
// header.
void TMSExcel::ReadStringResult(int32_t row, int32_t column, int32_t formatIndex, TAlignment alignment,
                                TRecordInput& input) {
  uint64_t mark = input.Position();
  TRecordHeader next;
  if (!input.ReadHeader(next)) return;
  // Shared, array and table formulas put their definition between the
  // FORMULA record and its STRING record.
  if (next.Type == kSharedFormula || next.Type == kSharedFormula3 || next.Type == kArray || next.Type == kTable) {
    input.Skip(next.Length);
    mark = input.Position();
    if (!input.ReadHeader(next)) return;
  }
  if (next.Type != kString && next.Type != kString2) {
    input.Seek(mark);  // not ours: the record loop reads it
    return;
  }
  // A body longer than a record may be is skipped rather than read into body_.
  if (next.Length > MaxBodyLength() || !input.Read(body_.data(), next.Length)) {
    input.Skip(next.Length);
    return;
  }
  const Body body{body_.data(), next.Length};
  // The BIFF2 form has a one-byte length, then code-page characters, and is delivered with format
  // 0.
  if (next.Type == kString2) {
    if (body.length < 1) return;
    Deliver(row, column, 0, TCellValue::Text(Pooled(AnsiChars(body, 1, body.data[0]))), alignment);
    return;
  }
  if (body.length < 2) return;
  const size_t count = Le16(body.data);
  Deliver(row, column, formatIndex, TCellValue::Text(Pooled(StringChars(body, 2, count))), alignment);
}

// The 8-byte result follows the XF index (offset 6), or the three BIFF2 attribute bytes (offset
// 7). It is a double unless its last two bytes are both 0xFF. In that case byte 0 gives the kind:
// 0 is a string in the next record, 1 a boolean in byte 2, 2 an error code in byte 2. Example: 01
// 00 01 00 00 00 FF FF gives true. BIFF2 alignment comes from the low bits of attribute byte 6
// instead of an XF entry.
void TMSExcel::HandleFormula(Body body, TRecordInput& input) {
  // BIFF2 keeps three attribute bytes before the result, later versions an
  // XF index; BIFF2 numbers are never dates, as with its NUMBER record.
  const bool biff2 = version_ == evExcel2;
  const size_t resultAt = biff2 ? 7 : 6;
  if (body.length < resultAt + 8) return;
  const uint8_t* d = body.data;
  const int32_t row = Le16(d), column = Le16(d + 2);
  const int32_t formatIndex = biff2 ? -1 : Le16(d + 4);
  const TAlignment alignment = biff2 ? MapAlignment(d[6]) : AlignmentOf(formatIndex);
  const uint8_t* result = d + resultAt;
  if (result[6] != 0xFF || result[7] != 0xFF) {
    const double value = LeDouble(result);
    if (biff2)
      Deliver(row, column, formatIndex, TCellValue::Number(value), alignment);
    else
      DeliverNumber(row, column, formatIndex, value);
    return;
  }
  switch (result[0]) {
    case 0: ReadStringResult(row, column, formatIndex, alignment, input); break;
    case 1: Deliver(row, column, formatIndex, TCellValue::Boolean(result[2] == 1), alignment); break;
    case 2: Deliver(row, column, formatIndex, TCellValue::Text(ErrorText(result[2])), alignment); break;
    default: break;  // an empty result gives no cell
  }
}

// Each case checks the body length against its fixed fields. A body too short still counts as
// taken, but delivers nothing. False is returned only for types not listed here. The lambdas read
// the row and column fields that every cell record starts with.
bool TMSExcel::HandleRecord(const TRecordHeader& header, Body body, TRecordInput& input) {
  const uint8_t* d = body.data;
  const size_t n = body.length;
  auto row = [d] { return static_cast<int32_t>(Le16(d)); };
  auto column = [d] { return static_cast<int32_t>(Le16(d + 2)); };
  switch (header.Type) {
    case kBlank2:
      // Empty cells are delivered only when LoadNULLs is set.
      if (n >= 7 && LoadNULLs) Deliver(row(), column(), Le16(d + 4), TCellValue(), MapAlignment(d[6]));
      return true;
    case kBlank:
      if (n >= 6 && LoadNULLs) Deliver(row(), column(), Le16(d + 4), TCellValue(), AlignmentOf(Le16(d + 4)));
      return true;
    case kInteger2:
      // BIFF2 INTEGER holds an unsigned 16-bit value at 7. Format -1 keeps it out of the date
      // test, as with NUMBER2.
      if (n >= 9) Deliver(row(), column(), -1, TCellValue::Integer(Le16(d + 7)), MapAlignment(d[6]));
      return true;
    case kNumber2:
      if (n >= 15) Deliver(row(), column(), -1, TCellValue::Number(LeDouble(d + 7)), MapAlignment(d[6]));
      return true;
    case kLabel2:
      if (n >= 8)
        Deliver(row(), column(), d[5] >> 6, TCellValue::Text(Pooled(AnsiChars(body, 8, d[7]))), MapAlignment(d[6]));
      return true;
    case kBoolErr2:
      if (n >= 9) {
        // The value byte is followed by a kind byte: 0 makes a boolean, any other value makes the
        // value an error code, shown as its text (7 gives "#DIV/0!").
        const TCellValue value = d[8] == 0 ? TCellValue::Boolean(d[7] != 0) : TCellValue::Text(ErrorText(d[7]));
        Deliver(row(), column(), Le16(d + 4), value, MapAlignment(d[6]));
      }
      return true;
    case kBoolErr:
      if (n >= 8) {
        const int32_t formatIndex = Le16(d + 4);
        const TCellValue value = d[7] == 0 ? TCellValue::Boolean(d[6] != 0) : TCellValue::Text(ErrorText(d[6]));
        Deliver(row(), column(), formatIndex, value, AlignmentOf(formatIndex));
      }
      return true;
    case kFormula:
    case kFormula3:
    case kFormula4:
      HandleFormula(body, input);
      return true;
    case kNumber:
      if (n >= 14) DeliverNumber(row(), column(), Le16(d + 4), LeDouble(d + 6));
      return true;
    case kRk:
    case kRk3:
      if (n >= 10) DeliverRk(row(), column(), Le16(d + 4), Le32(d + 6));
      return true;
    case kMulRk:
      if (n >= 6)
        for (size_t i = 0; i < (n - 6) / 6; ++i)
          DeliverRk(row(), column() + static_cast<int32_t>(i), Le16(d + 4 + 6 * i), Le32(d + 6 + 6 * i));
      return true;
    case kMulBlank:
      if (n >= 6 && LoadNULLs)
        for (size_t i = 0; i < (n - 6) / 2; ++i) {
          const int32_t formatIndex = Le16(d + 4 + 2 * i);
          Deliver(row(), column() + static_cast<int32_t>(i), formatIndex, TCellValue(), AlignmentOf(formatIndex));
        }
      return true;
    case kLabel:
    case kRString:
      if (n >= 8) {
        const int32_t formatIndex = Le16(d + 4);
        // A 16-bit character count is at 6 and the string is at 8 (a flags byte first in BIFF8).
        // The formatting runs after an RSTRING's text are not read.
        const size_t count = Le16(d + 6);
        Deliver(row(), column(), formatIndex, TCellValue::Text(Pooled(StringChars(body, 8, count))), AlignmentOf(formatIndex));
      }
      return true;
    case kLabelSst:
      if (n >= 10) {
        const int32_t formatIndex = Le16(d + 4);
        const auto index = static_cast<int32_t>(Le32(d + 6));
        Deliver(row(), column(), formatIndex, TCellValue::Text(sharedStrings_.Strings(index)), AlignmentOf(formatIndex));
      }
      return true;
    case kSst:
      // The table is read from the input with the record's length rather than from body, since the
      // SST reader also handles the CONTINUE records its strings run into.
      ReadSharedStrings(input, header.Length, sharedStrings_);
      return true;
    case kBoundSheet:
      if (n >= (IsBiff8() ? 8u : 7u)) {
        // The 32-bit offset of the sheet's BOF is at 0, the name length byte is at 6, and the name
        // starts at 7 (its flags byte in BIFF8, hence the 8-byte minimum). The offset maps to the
        // new name entry so that the worksheet BOF found there can look up its name. emplace keeps
        // the first entry when two sheets claim one offset.
        const TWideText name(StringChars(body, 7, d[6]));
        const uint32_t offset = Le32(d);
        nameByOffset_.emplace(offset, sheetNames_.Add(name, static_cast<int32_t>(offset)));
      }
      return true;
    case kXf2:
      // XF entries are numbered by arrival. BIFF2 takes the number format from the low six bits of
      // byte 2, BIFF3 has none (-1), BIFF4 uses byte 1, and later versions use 16-bit fields. Only
      // the later layout gives an alignment, from the low three bits of byte 6.
      if (n >= 3) xfList_.push_back({d[2] & 0x3F, d[0], 0});
      return true;
    case kXf3:
      if (n >= 1) xfList_.push_back({-1, d[0], 0});
      return true;
    case kXf4:
      if (n >= 2) xfList_.push_back({d[1], d[0], 0});
      return true;
    case kXf:
      if (n >= 7) xfList_.push_back({Le16(d + 2), Le16(d), d[6] & 7});
      return true;
    case kFormat:
      // BIFF8 puts the format index at 0, a 16-bit count at 2 and a flagged string at 4. Earlier
      // versions put a length byte at 2 and code-page characters at 3.
      if (IsBiff8() && n >= 5) {
        SetFormat(Le16(d), std::u16string(UnicodeChars(body, 4, Le16(d + 2))));
      } else if (!IsBiff8() && n >= 3) {
        SetFormat(Le16(d), std::u16string(AnsiChars(body, 3, d[2])));
      }
      return true;
    case kColInfo:
      if (n >= 6 && OnColumnWidth) {
        // The column range is inclusive and gives one event per column with the width in 1/256 of
        // a character. Clamping the end to 255 turns a damaged range such as 0..65535 into at most
        // 256 events. When first exceeds last, no event is sent.
        const uint32_t last = std::min<uint32_t>(Le16(d + 2), kLastColumn);
        for (uint32_t c = Le16(d); c <= last; ++c) OnColumnWidth(*this, sheetIndex_, static_cast<int32_t>(c), Le16(d + 4));
      }
      return true;
    case kColWidth2:
      if (n >= 4 && OnColumnWidth)
        for (uint32_t c = d[0]; c <= d[1]; ++c) OnColumnWidth(*this, sheetIndex_, static_cast<int32_t>(c), d[3]);
      return true;
    case kRow:
      if (n >= 8 && OnRowHeight) OnRowHeight(*this, sheetIndex_, row(), Le16(d + 6));
      return true;
    case kDimensions:
      HandleDimensions(body);
      return true;
    case kFilePass:
      // The input stands past this record's body, so subtracting the body and the 4-byte header
      // gives the record's start. For example, a 54-byte body ending at 1058 reports 1000.
      throw EWorkbookEncrypted("Could not read the password protected file", TReadFaultKind::Encrypted,
                               static_cast<int64_t>(input.Position()) - 4 - header.Length);
    case kDateMode:
      // Only the value 1 selects the 1904 system; any other value leaves 1900.
      if (n >= 2) uses1904Dates_ = Le16(d) == 1;
      return true;
    case kExcel9File:
      // IsBiff8 stays true for evExcel9, so strings and bodies keep the BIFF8 layout.
      version_ = evExcel9;
      return true;
    case kFormat2:
    case kName:
    case kName3:
    case kFont:
    case kFont3:
    case kDrawingGroup:
    case kDrawing:
      // These records add nothing, but are taken so that the caller does not treat them as
      // unknown.
      return true;
    default:
      return false;
  }
}

}  // namespace sp
