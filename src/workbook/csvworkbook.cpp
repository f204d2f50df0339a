#include "workbook/csvworkbook.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "support/files.h"
#include "support/progress.h"
#include "support/text1252.h"
#include "workbook/wide_text.h"

namespace sp {

namespace {

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  return text;
}

std::u16string Decode(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return Utf8ToUtf16(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
  return IsValidUtf8(bytes) ? Utf8ToUtf16(bytes) : AnsiToUtf16(bytes);
}

char16_t FindSeparator(std::u16string_view text) {
  constexpr std::array<char16_t, 3> kCandidates = {u';', u',', u'\t'};
  std::array<size_t, 3> counts = {};
  bool quoted = false;
  for (const char16_t c : text) {
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'\r' || c == u'\n') break;
    for (size_t i = 0; i < kCandidates.size(); ++i) counts[i] += c == kCandidates[i];
  }
  size_t best = 0;
  for (size_t i = 1; i < kCandidates.size(); ++i)
    if (counts[i] > counts[best]) best = i;
  return kCandidates[best];
}

// Drops the separators of empty fields at the end of the layout text: how far
// a writer pads the header depends on the data below it.
void TrimEmptyTail(std::string& layoutText) {
  while (layoutText.ends_with(";;")) layoutText.pop_back();
}

// Equal fields share one text block, as a workbook's shared strings do: a
// supplier's file repeats units, flags and descriptions down its columns.
// Long fields and the fields after the first kMaxShared distinct ones get a
// block of their own, so the table stays small whatever the file.
class TSharedFields {
 public:
  TWideText Share(std::u16string_view field) {
    if (field.size() > kMaxSharedLength) return TWideText(field);
    if (const auto found = texts_.find(field); found != texts_.end()) return found->second;
    TWideText text(field);
    if (texts_.size() < kMaxShared) texts_.emplace(text.View(), text);
    return text;
  }

 private:
  static constexpr size_t kMaxSharedLength = 64;
  static constexpr size_t kMaxShared = size_t{1} << 16;
  std::unordered_map<std::u16string_view, TWideText> texts_;  // keys view their values' characters
};

}  // namespace

void TCsvWorkbook::Reset() {
  TSpreadSheetFile::Reset();
  layoutText_.clear();
}

// The file's bytes are let go once decoded: only the text is held while the
// cells are made.
void TCsvWorkbook::ReadFile(const std::string& name) {
  THandleStream file(OpenForReading(name));
  const std::string fileName = ExtractFileName(name);
  const std::string caption = fileName.substr(0, fileName.size() - ExtractFileExt(fileName).size());
  const std::u16string text = Decode(file.ReadRest());
  ReadText(text, AnsiToUtf16(caption));
}

void TCsvWorkbook::ReadStream(TStream& stream) {
  stream.SetPosition(0);
  const std::u16string text = Decode(stream.ReadRest());
  ReadText(text, u"");
}

void TCsvWorkbook::ReadText(std::u16string_view text, const std::u16string& caption) {
  bool skip = false;
  if (OnSheet) OnSheet(*this, caption.empty() ? u"Arbeitsblatt1" : caption, 0, skip);
  if (skip) return;
  TProgressReport progress(Progress, text.size());
  const char16_t separator = FindSeparator(text);
  layoutText_ = "[CSV]";
  int32_t row = 0, column = 0;
  std::u16string field;
  size_t at = 0;
  const size_t end = text.size();
  TSharedFields sharedFields;
  auto deliver = [&] {
    if (column >= kMaxSheetColumns || row >= kMaxSheetRows)
      throw ESpreadSheetError("The text file has more rows or columns than a sheet holds");
    if (row == 0) layoutText_ += Utf16ToAnsi(field) + ";";
    if (!field.empty() || LoadNULLs) {
      const TCellValue value = field.empty() ? TCellValue() : TCellValue::Text(sharedFields.Share(field));
      if (OnCellValue) OnCellValue(*this, 0, row, column, -1, value, taLeftJustify);
    }
    field.clear();
  };
  while (at < end) {
    if (text[at] == u'"') {
      // A quoted field: up to the closing quote, "" standing for one quote.
      for (++at; at < end; ++at) {
        if (text[at] != u'"') {
          field += text[at];
        } else if (at + 1 < end && text[at + 1] == u'"') {
          field += u'"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
    }
    const size_t start = at;
    while (at < end && text[at] != separator && text[at] != u'\r' && text[at] != u'\n') ++at;
    field.append(text, start, at - start);
    deliver();
    if (at >= end) break;
    if (text[at] == separator) {
      ++column;
      ++at;
      if (at == end) deliver();  // a separator at the very end ends with an empty field
      continue;
    }
    at += text[at] == u'\r' && at + 1 < end && text[at + 1] == u'\n' ? 2 : 1;
    ++row;
    column = 0;
    progress.Advance(at);
  }
  TrimEmptyTail(layoutText_);
  progress.Complete();
}

}  // namespace sp
