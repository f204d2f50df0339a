#include "dumpoutput.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "support/text1252.h"
#include "workbook/celltext.h"
#include "workbook/cellvalue.h"

namespace {

constexpr size_t kBlockSize = size_t{1} << 20;
// The longest text escaped in one go: its UTF-8 takes at most four bytes a character.
constexpr size_t kPieceSize = kBlockSize / 4;
// Beyond this much kept output (a workbook of mostly distinct texts or
// dates) a cell's text is made where it stands instead of being kept.
constexpr size_t kKeptLimit = size_t{8} << 20;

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

char* TDumpOutput::Grow(size_t bytes) {
  if (file_) {
    Flush();
    if (block_.size() < bytes) block_.resize(bytes);
  } else {
    block_.resize(std::max(2 * block_.size(), used_ + bytes));
  }
  return block_.data() + used_;
}

void TDumpOutput::Escaped(std::string_view ansi) {
  // In pieces: a text of a hundred megabytes needs no block four times its size.
  for (size_t from = 0; from < ansi.size(); from += kPieceSize) {
    const std::string_view piece = ansi.substr(from, kPieceSize);
    char* out = Room(4 * piece.size());
    char* const start = out;
    for (const char c : piece) {
      const Utf8Char& u = utf8_[static_cast<unsigned char>(c)];
      std::memcpy(out, u.bytes.data(), 4);
      out += u.length;
    }
    used_ += static_cast<size_t>(out - start);
  }
}

bool TDumpOutput::EscapedWide(std::u16string_view text) {
  if (text.size() > kPieceSize) return false;
  char* out = Room(4 * text.size());
  char* const start = out;
  size_t at = 0;
  // Four units at a time while they are printable ASCII other than the
  // backslash: each is written as its low byte.
  constexpr uint64_t kLanes = 0x0001000100010001u;
  for (; std::endian::native == std::endian::little && at + 4 <= text.size(); at += 4) {
    uint64_t four;
    std::memcpy(&four, text.data() + at, 8);
    const uint64_t backslash = four ^ (kLanes * '\\');
    if ((four & (kLanes * 0xFF80)) != 0 || ((four + kLanes * 0x60) & (kLanes * 0x80)) != kLanes * 0x80 ||
        ((backslash - kLanes) & ~backslash & (kLanes * 0x8000)) != 0)
      break;
    for (int i = 0; i < 4; ++i) *out++ = static_cast<char>(four >> (16 * i));
  }
  for (const char16_t u : text.substr(at)) {
    if (u >= 0x20 && u < 0x80 && u != '\\') {  // most units, written as they are
      *out++ = static_cast<char>(u);
      continue;
    }
    // Below 0x80 and from 0xA0 to 0xFF Windows-1252 and UTF-16 agree.
    if (u >= 0x100 || (u >= 0x80 && u < 0xA0)) return false;
    const Utf8Char& c = utf8_[u];
    std::memcpy(out, c.bytes.data(), 4);
    out += c.length;
  }
  used_ += static_cast<size_t>(out - start);
  return true;
}

template <typename Key>
void TDumpOutput::Keep(std::unordered_map<Key, std::string>& kept, Key key, const std::string& ansi) {
  if (ansi.size() > kPieceSize) return Escaped(ansi);  // too long to be worth keeping
  Room(4 * ansi.size());  // so that no write splits the text
  const size_t start = used_;
  Escaped(ansi);
  if (keptBytes_ >= kKeptLimit) return;
  const std::string_view written(block_.data() + start, used_ - start);
  kept.emplace(key, std::string(written));
  keptBytes_ += written.size() + sizeof(Key);
}

void TDumpOutput::CellText(const sp::TCellValue& value) {
  switch (value.Kind()) {
    case sp::TValueKind::Text: {
      // Looked up before the text is read: most cells of a big sheet show a
      // text kept before, and its characters then need not be fetched.
      const void* characters = value.TextIdentity();
      if (!characters) return;
      if (const auto found = texts_.find(characters); found != texts_.end()) return Raw(found->second);
      // A text that no other value holds shows once: keeping it buys nothing,
      // and it goes out without a converted copy.
      if (!value.SharesText()) {
        if (!EscapedWide(value.AsText())) Escaped(sp::CellText(value));
        return;
      }
      return Keep(texts_, characters, sp::CellText(value));
    }
    case sp::TValueKind::DateTime: {
      // By its bits: -0 and 0, or two NaNs, need not show alike.
      uint64_t bits;
      const double serial = value.AsDouble();
      std::memcpy(&bits, &serial, sizeof bits);
      if (const auto found = dates_.find(bits); found != dates_.end())
        Raw(found->second);
      else
        Keep(dates_, bits, sp::CellText(value));
      return;
    }
    default:
      Escaped(sp::CellText(value));
  }
}

void TDumpOutput::WriteThrough(std::string_view bytes) {
  Flush();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
}

void TDumpOutput::TakeGathered(std::string& into) {
  into.assign(block_.data(), used_);
  used_ = 0;
}

bool TDumpOutput::Flush() {
  if (used_ > 0 && std::fwrite(block_.data(), 1, used_, file_) != used_) failed_ = true;
  used_ = 0;
  return std::fflush(file_) == 0 && !failed_;
}
