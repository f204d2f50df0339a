/*
 * Gathers escaped UTF-8 in a one-megabyte block, which goes to the stdio stream when it is full or
 * on Flush. The constructor builds a table giving each byte's escaped UTF-8. Escaped maps text
 * through that table and Raw copies bytes as they are. CellText keeps each text cell's output
 * under its characters' address, so a later cell with the same address only copies it.
 */
#include "dump_output.h"

#include <cstring>

#include "support/text1252.h"
#include "workbook/cell_text.h"
#include "workbook/cell_value.h"

namespace {

constexpr size_t kBlockSize = size_t{1} << 20;
// Beyond this much converted text (a workbook of mostly distinct texts) a
// text is converted where it stands instead of being kept.
constexpr size_t kConvertedLimit = size_t{8} << 20;

std::string_view Escape(char c) {
  switch (c) {
    case '\\': return "\\\\";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\n': return "\\n";
    default: return {};
  }
}

}  // namespace

TDumpOutput::TDumpOutput(std::FILE* file) : file_(file), block_(kBlockSize) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    std::string_view escaped = Escape(c);
    const std::string utf8 = escaped.empty() ? sp::AnsiToUtf8(std::string_view(&c, 1)) : std::string(escaped);
    Utf8Char& out = utf8_[static_cast<size_t>(b)];
    std::memcpy(out.bytes.data(), utf8.data(), utf8.size());
    out.length = static_cast<uint8_t>(utf8.size());
  }
}

// When the rest of the block is too small, the block is flushed, which resets used_ to 0. It is
// also enlarged when a single request exceeds the whole block.
char* TDumpOutput::Room(size_t bytes) {
  if (block_.size() - used_ < bytes) {
    Flush();
    if (block_.size() < bytes) block_.resize(bytes);
  }
  return block_.data() + used_;
}

void TDumpOutput::Raw(std::string_view bytes) {
  std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
  used_ += bytes.size();
}

void TDumpOutput::Escaped(std::string_view ansi) {
  // Four bytes are reserved per input byte because each step copies all four table bytes and then
  // advances only by the entry's length.
  char* out = Room(4 * ansi.size());
  char* const start = out;
  for (const char c : ansi) {
    const Utf8Char& u = utf8_[static_cast<unsigned char>(c)];
    std::memcpy(out, u.bytes.data(), 4);
    out += u.length;
  }
  used_ += static_cast<size_t>(out - start);
}

void TDumpOutput::CellText(const sp::TCellValue& value) {
  if (value.Kind() != sp::TValueKind::Text) {
    Escaped(sp::CellText(value));
    return;
  }
  const std::u16string_view text = value.AsText();
  // An empty text writes nothing and is not kept.
  if (text.empty()) return;
  const auto found = converted_.find(text.data());
  if (found != converted_.end()) {
    Raw(found->second);
    return;
  }
  const std::string ansi = sp::CellText(value);
  // Reserving room first means Escaped never flushes part way, so the written text stays whole in
  // the block from `start` and can be copied.
  Room(4 * ansi.size());  // so that the text is not split by a write
  const size_t start = used_;
  Escaped(ansi);
  // Past the limit, texts are still written but no longer kept.
  if (convertedBytes_ >= kConvertedLimit) return;
  const std::string_view written(block_.data() + start, used_ - start);
  converted_.emplace(text.data(), std::string(written));
  // The count includes both the output bytes and the UTF-16 units of the key text.
  convertedBytes_ += written.size() + text.size();
}

bool TDumpOutput::Flush() {
  // A failed write is remembered in failed_, but used_ is reset anyway, so the gathered bytes are
  // dropped.
  if (used_ > 0 && std::fwrite(block_.data(), 1, used_, file_) != used_) failed_ = true;
  used_ = 0;
  return std::fflush(file_) == 0 && !failed_;
}
