#include "workbook/csvworkbook.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "support/batchpipe.h"
#include "support/files.h"
#include "support/progress.h"
#include "support/text1252.h"
#include "workbook/columnsharing.h"
#include "workbook/csvfields.h"
#include "workbook/sharedfields.h"
#include "workbook/widetext.h"

namespace sp {

namespace {

enum class TCsvEncoding { Utf8, Ansi, Utf16LE, Utf16BE };

constexpr int64_t kBlockBytes = int64_t{1} << 20;
// How much of a header text goes into the layout text: enough to tell
// layouts apart, and a header of one huge field costs no second copy.
constexpr size_t kMaxLayoutField = 1024;

// What a take below returns to end the reading before the stream's end.
constexpr size_t kEnough = SIZE_MAX;

// Reads the stream from its position to the end in blocks, handing each piece
// to take(piece, last), which returns how many of its bytes it used (or
// kEnough); the rest comes again at the front of the next piece. A rest as
// long as a block doubles the next read, so a field of any length is gone
// over a bounded number of times.
template <typename Take>
void ReadPieces(TStream& stream, Take&& take) {
  // A small file takes one read into a buffer of its size.
  const int64_t left = stream.Size() - stream.Position();
  const size_t block = static_cast<size_t>(std::clamp<int64_t>(left + 1, 1, kBlockBytes));
  std::string buffer;  // the piece is its first `filled` bytes
  size_t filled = 0;
  for (;;) {
    const size_t want = std::max(block, filled);
    if (buffer.size() < filled + want) buffer.resize(filled + want);
    size_t got = 0;
    while (got < want) {
      const int64_t read = stream.Read(buffer.data() + filled + got, static_cast<int64_t>(want - got));
      if (read <= 0) break;
      got += static_cast<size_t>(read);
    }
    filled += got;
    const bool last = got < want;
    const size_t used = take(std::string_view(buffer.data(), filled), last);
    if (last || used == kEnough) return;
    std::memmove(buffer.data(), buffer.data() + used, filled - used);
    filled -= used;
    if (filled < block && buffer.size() > 2 * block) {  // a long field is done with
      buffer.resize(2 * block);
      buffer.shrink_to_fit();
    }
  }
}

// The same, with the pieces as units of Char: bytes as they are, or UTF-16
// units decoded from pairs of bytes (a lone last byte is dropped).
template <typename Char, typename Take>
void ReadUnits(TStream& stream, TCsvEncoding encoding, Take&& take) {
  if constexpr (sizeof(Char) == 1) {
    ReadPieces(stream, take);
  } else {
    const bool bigEndian = encoding == TCsvEncoding::Utf16BE;
    std::u16string units;
    ReadPieces(stream, [&](std::string_view bytes, bool last) {
      units.resize(bytes.size() / 2);
      for (size_t i = 0; i < units.size(); ++i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
      }
      const size_t used = take(std::u16string_view(units), last);
      return used == kEnough ? kEnough : 2 * used;
    });
  }
}

// Reads the byte-order mark and leaves the stream behind it.
TCsvEncoding ReadByteOrderMark(TStream& stream, int64_t& textStart) {
  char mark[3] = {};
  const int64_t got = stream.Read(mark, 3);
  const std::string_view bytes(mark, static_cast<size_t>(std::max<int64_t>(got, 0)));
  TCsvEncoding encoding = TCsvEncoding::Ansi;
  textStart = 0;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    encoding = TCsvEncoding::Utf8;
    textStart = 3;
  } else if (bytes.starts_with("\xFF\xFE")) {
    encoding = TCsvEncoding::Utf16LE;
    textStart = 2;
  } else if (bytes.starts_with("\xFE\xFF")) {
    encoding = TCsvEncoding::Utf16BE;
    textStart = 2;
  }
  stream.SetPosition(textStart);
  return encoding;
}

// The first pass over the text: the separator, found in the first line.
template <typename Char>
Char FindSeparator(TStream& stream, TCsvEncoding encoding) {
  TCsvSeparatorCount<Char> separators;
  ReadUnits<Char>(stream, encoding, [&](std::basic_string_view<Char> units, bool) {
    separators.Feed(units);
    return separators.LineEnded() ? kEnough : units.size();
  });
  return separators.Separator();
}

// Splits the text behind the byte-order mark into fields for deliver(field,
// cursor), after a first pass that finds the separator; read(bytes) tells
// how far the text has been read.
template <typename Char, typename Deliver, typename Read>
void SplitText(TStream& stream, TCsvEncoding encoding, int64_t textStart, Deliver& deliver, Read&& read) {
  stream.SetPosition(textStart);
  const Char separator = FindSeparator<Char>(stream, encoding);
  stream.SetPosition(textStart);
  TCsvCursor cursor;
  std::basic_string<Char> scratch;
  int64_t done = textStart;
  ReadUnits<Char>(stream, encoding, [&](std::basic_string_view<Char> text, bool last) {
    const auto placed = [&](std::basic_string_view<Char> field, const TCsvCursor& at) {
      if (at.column >= kMaxSheetColumns || at.row >= kMaxSheetRows)
        throw ESpreadSheetError("The text file has more rows or columns than a sheet holds", TReadFaultKind::TooLarge,
                                done + static_cast<int64_t>(at.start * sizeof(Char)));
      deliver(field, at);
    };
    const size_t used = TakeCsvFields<Char>(text, last, separator, cursor, scratch, placed);
    done += static_cast<int64_t>(used * sizeof(Char));
    read(done);
    return used;
  });
}

// Widens the ASCII bytes at the start of `bytes` into `out`, eight at a
// time while they last; returns how many it widened.
size_t WidenAscii(std::string_view bytes, char16_t* out) {
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t eight;
    std::memcpy(&eight, bytes.data() + at, 8);
    if (eight & 0x8080808080808080u) break;
    for (size_t i = 0; i < 8; ++i) out[at + i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[at + i]));
  }
  for (; at < bytes.size() && !(bytes[at] & 0x80); ++at) out[at] = static_cast<char16_t>(bytes[at]);
  return at;
}

// Thrown when a text taken for UTF-8 shows a byte that is not, after fields
// that were not ASCII: those read otherwise in Windows-1252.
struct TNotUtf8AfterAll {};

// Drops the separators of empty fields at the end of the layout text: how far
// a writer pads the header depends on the data below it.
void TrimEmptyTail(std::string& layoutText) {
  while (layoutText.ends_with(";;")) layoutText.pop_back();
}

// A field's cell and its place, handed from the splitting thread to the
// one that stores the cells.
struct TPlacedCell {
  int32_t row;
  int32_t column;
  const TCellValue* shared;  // a shared field's cell, alive while its table is; else nullptr
  TCellValue own;            // the cell when it is not shared
};

struct TCellBatch {
  std::vector<TPlacedCell> cells;
  int64_t done = 0;  // how far the text was read when the batch was passed
};

constexpr size_t kBatchCells = 4096;
constexpr size_t kBatchesAhead = 4;

// Reads the fields of the text into the book's cells and its layout text.
// One thread splits the text and makes the cells while the calling one
// stores them (and reports the progress): the two halves of the work take
// about as long. A shared cell goes over by address, so that its count is
// changed by the storing thread alone. With guessedUtf8 the encoding is
// UTF-8 only as far as the fields show: TNotUtf8AfterAll ends the reading
// when they show otherwise too late.
template <typename Char>
void ReadFields(TCsvWorkbook& book, std::string& layoutText, TStream& stream, TCsvEncoding encoding, int64_t textStart,
                bool guessedUtf8, TProgressReport& progress) {
  TSharedFields sharedFields;
  TColumnSharing sharedColumns;
  const auto split = [&](TBatchPipe<TCellBatch>& pipe) {
    bool anyNonAscii = false;
    const auto toText = [&](std::basic_string_view<Char> field) {
      if constexpr (sizeof(Char) == 2) {
        return TWideText(field);
      } else {
        return TWideText::Build(field.size(), [&](char16_t* out) {
          // Most fields are ASCII, which reads alike in both encodings.
          if (WidenAscii(field, out) == field.size()) return field.size();
          if (encoding == TCsvEncoding::Utf8) {
            if (!guessedUtf8 || IsValidUtf8(field)) {
              const size_t units = Utf8ToUtf16(field, out);
              anyNonAscii = anyNonAscii || units < field.size();
              return units;
            }
            // Cells of ASCII alone read the same in Windows-1252: go on in it.
            if (anyNonAscii) throw TNotUtf8AfterAll();
            encoding = TCsvEncoding::Ansi;
          }
          AnsiToUtf16(field, out);
          return field.size();
        });
      }
    };
    const auto deliver = [&](std::basic_string_view<Char> field, const TCsvCursor& at) {
      std::vector<TPlacedCell>& cells = pipe.Filling().cells;
      if (field.empty()) {
        cells.push_back({at.row, at.column, nullptr, TCellValue()});
      } else if (!sharedColumns.Worth(at.column)) {
        cells.push_back({at.row, at.column, nullptr, TCellValue::Text(toText(field))});
      } else {
        const std::string_view key(reinterpret_cast<const char*>(field.data()), field.size() * sizeof(Char));
        const TCellValue& cell = sharedFields.Share(key, [&] { return toText(field); });
        if (sharedFields.Lasts(cell)) {
          cells.push_back({at.row, at.column, &cell, TCellValue()});
        } else {
          sharedColumns.Missed(at.column, sharedFields.Repeated());
          cells.push_back({at.row, at.column, nullptr, cell});
        }
      }
      if (cells.size() == kBatchCells) pipe.Pass();
    };
    // Each block read goes over, so that the progress moves with the reading
    // also where a block holds few fields.
    SplitText<Char>(stream, encoding, textStart, deliver, [&](int64_t done) {
      pipe.Filling().done = done;
      pipe.Pass();
    });
  };
  layoutText = "[CSV]";
  const auto store = [&](TCellBatch& batch) {
    for (const TPlacedCell& placed : batch.cells) {
      const TCellValue& cell = placed.shared ? *placed.shared : placed.own;
      if (placed.row == 0) {
        layoutText += Utf16ToAnsi(cell.AsText().substr(0, kMaxLayoutField));
        layoutText += ';';
      }
      if ((!cell.IsNull() || book.LoadNULLs) && book.OnCellValue)
        book.OnCellValue(book, 0, placed.row, placed.column, -1, cell, taLeftJustify);
    }
    if (batch.done > 0) progress.Advance(static_cast<uint64_t>(batch.done));
    batch.cells.clear();
    batch.done = 0;
  };
  RunPiped<TCellBatch>(kBatchesAhead, split, store);
  TrimEmptyTail(layoutText);
}

}  // namespace

void TCsvWorkbook::Reset() {
  TSpreadSheetFile::Reset();
  layoutText_.clear();
}

void TCsvWorkbook::ReadFile(const std::string& name) {
  THandleStream file(OpenForReading(name));
  const std::string fileName = ExtractFileName(name);
  const std::string caption = fileName.substr(0, fileName.size() - ExtractFileExt(fileName).size());
  ReadText(file, AnsiToUtf16(caption));
}

void TCsvWorkbook::ReadStream(TStream& stream) {
  stream.SetPosition(0);
  ReadText(stream, u"");
}

void TCsvWorkbook::ReadText(TStream& stream, const std::u16string& caption) {
  bool skip = false;
  if (OnSheet) OnSheet(*this, caption.empty() ? u"Arbeitsblatt1" : caption, 0, skip);
  if (skip) return;
  TProgressReport progress(Progress, static_cast<uint64_t>(stream.Size()));
  int64_t textStart = 0;
  const TCsvEncoding marked = ReadByteOrderMark(stream, textStart);
  if (marked == TCsvEncoding::Utf16LE || marked == TCsvEncoding::Utf16BE) {
    ReadFields<char16_t>(*this, layoutText_, stream, marked, textStart, false, progress);
  } else if (textStart > 0) {
    ReadFields<char>(*this, layoutText_, stream, marked, textStart, false, progress);
  } else {
    // Without a mark the text is taken for UTF-8 until a field shows it is
    // not; validating it all first would cost a pass over the file.
    try {
      ReadFields<char>(*this, layoutText_, stream, TCsvEncoding::Utf8, 0, true, progress);
    } catch (const TNotUtf8AfterAll&) {
      // Every cell comes again, in its place, replacing the one read before.
      ReadFields<char>(*this, layoutText_, stream, TCsvEncoding::Ansi, 0, false, progress);
    }
  }
  progress.Complete();
}

}  // namespace sp
