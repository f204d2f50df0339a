#include "support/rtftext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "support/text1252.h"

namespace sp {

namespace {

// Only the first 32 letters of a control word are compared; every listed word is shorter than
// that.
constexpr size_t kMaxWordLength = 32;
constexpr int kMaxParameterDigits = 10;

// Destinations whose content is no part of the document's text.
constexpr std::array<std::string_view, 30> kSkippedDestinations = {
    "fonttbl",   "colortbl",  "stylesheet", "info",          "pict",       "object",
    "header",    "headerl",   "headerr",    "headerf",       "footer",     "footerl",
    "footerr",   "footerf",   "footnote",   "listtable",     "listoverridetable",
    "rsidtbl",   "generator", "xmlnstbl",   "themedata",     "colorschememapping",
    "latentstyles", "datastore", "fldinst", "filetbl",       "revtbl",     "userprops",
    "bkmkstart", "bkmkend"};

struct TWordCharacter {
  std::string_view word;
  char character;
};

// Symbol words and their Windows-1252 characters.
constexpr std::array<TWordCharacter, 10> kSymbolWords = {{{"tab", '\t'},
                                                          {"cell", '\t'},
                                                          {"emdash", '\x97'},
                                                          {"endash", '\x96'},
                                                          {"bullet", '\x95'},
                                                          {"lquote", '\x91'},
                                                          {"rquote", '\x92'},
                                                          {"ldblquote", '\x93'},
                                                          {"rdblquote", '\x94'},
                                                          {"emspace", ' '}}};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct TGroupState {
  bool skip = false;
  int unicodeSkip = 1;
};

class TRtfReader {
 public:
  // Because of this base entry, below the document's own brace, the outermost group sits at stack
  // size 2.
  explicit TRtfReader(std::string_view text) : text_(text) { groups_.push_back({}); }
  std::string Run();
  // After Run: the offset of the brace that closed the outermost group, npos
  // when the document was cut before it.
  size_t End() const { return end_; }

 private:
  void OpenGroup();
  void CloseGroup();
  void ControlWord();
  void ControlSymbol(char symbol);
  void Word(std::string_view word, bool hasParameter, int64_t parameter);
  // A character of the document's text; the first ones after \uN are its
  // replacement and are dropped.
  void Emit(char c);
  void EmitLineBreak();
  bool Skipping() const { return overflow_ > 0 || groups_.back().skip; }

  std::string_view text_;
  size_t pos_ = 0;
  std::vector<TGroupState> groups_;
  int overflow_ = 0;  // groups opened beyond kMaxRtfDepth, passed over
  int pendingSkip_ = 0;
  bool ended_ = false;
  size_t end_ = std::string_view::npos;
  std::string out_;
};

std::string TRtfReader::Run() {
  while (pos_ < text_.size() && !ended_) {
    const char c = text_[pos_++];
    switch (c) {
      case '{':
        OpenGroup();
        break;
      case '}':
        CloseGroup();
        break;
      case '\\':
        // A backslash as the very last byte means the document is cut off, and the text read so
        // far is the result.
        if (pos_ >= text_.size()) return out_;
        if (IsLetter(text_[pos_])) ControlWord();
        else ControlSymbol(text_[pos_++]);
        break;
      case '\r':
      case '\n':
        break;
      default:
        Emit(c);
    }
  }
  return out_;
}

void TRtfReader::OpenGroup() {
  pendingSkip_ = 0;
  // The base entry counts toward the limit, so at most 255 real groups are kept. Each deeper group
  // only raises overflow_ until it closes.
  if (overflow_ > 0 || static_cast<int>(groups_.size()) >= kMaxRtfDepth) {
    ++overflow_;
    return;
  }
  groups_.push_back(groups_.back());
}

void TRtfReader::CloseGroup() {
  pendingSkip_ = 0;
  if (overflow_ > 0) {
    --overflow_;
    return;
  }
  // The outermost group ends the document; text after it is not part of it.
  if (groups_.size() <= 2) {
    // A stray closing brace at stack size 1 is ignored. At size 2 it ends the document, and end_
    // is pos_ - 1 because pos_ is already past the brace.
    ended_ = groups_.size() == 2;
    if (ended_) {
      end_ = pos_ - 1;
      groups_.pop_back();
    }
    return;
  }
  groups_.pop_back();
}

void TRtfReader::ControlWord() {
  const size_t start = pos_;
  while (pos_ < text_.size() && IsLetter(text_[pos_]) && pos_ - start < kMaxWordLength) ++pos_;
  const std::string_view word = text_.substr(start, pos_ - start);
  // Letters beyond the longest word still belong to it.
  while (pos_ < text_.size() && IsLetter(text_[pos_])) ++pos_;
  bool negative = false;
  // A minus counts only when a digit follows it; otherwise it stays in the input and Run reads it
  // as text.
  if (pos_ + 1 < text_.size() && text_[pos_] == '-' && IsDigit(text_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  bool hasParameter = false;
  int64_t parameter = 0;
  int digits = 0;
  while (pos_ < text_.size() && IsDigit(text_[pos_])) {
    if (digits++ < kMaxParameterDigits) parameter = parameter * 10 + (text_[pos_] - '0');
    hasParameter = true;
    ++pos_;
  }
  if (negative) parameter = -parameter;
  // A single space ends the control word and is not text.
  if (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  Word(word, hasParameter, parameter);
}

void TRtfReader::Word(std::string_view word, bool hasParameter, int64_t parameter) {
  if (word == "bin") {
    // Binary data of N bytes follows; it is never text.
    const uint64_t count = hasParameter && parameter > 0 ? static_cast<uint64_t>(parameter) : 0;
    // N is cut to what remains of the input, so \bin never moves past the end. A missing or
    // negative N skips nothing.
    pos_ += static_cast<size_t>(std::min<uint64_t>(count, text_.size() - pos_));
    return;
  }
  if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) != kSkippedDestinations.end()) {
    // During an overflow no stack entry belongs to the current group, and Skipping already holds
    // there.
    if (overflow_ == 0) groups_.back().skip = true;
    return;
  }
  if (word == "uc") {
    if (overflow_ == 0) groups_.back().unicodeSkip = static_cast<int>(std::clamp<int64_t>(parameter, 0, 16));
    return;
  }
  if (word == "u") {
    if (!hasParameter) return;
    int64_t code = parameter;
    if (code < 0) code += 65536;
    if (!Skipping()) {
      const int byte = code >= 0 && code <= 0x10FFFF ? CodePointToAnsi(static_cast<char32_t>(code)) : -1;
      pendingSkip_ = 0;
      Emit(byte >= 0 ? static_cast<char>(byte) : '?');
    }
    pendingSkip_ = groups_.back().unicodeSkip;
    return;
  }
  if (word == "par" || word == "line" || word == "row" || word == "sect" || word == "page") {
    EmitLineBreak();
    return;
  }
  for (const auto& symbol : kSymbolWords) {
    if (word == symbol.word) {
      Emit(symbol.character);
      return;
    }
  }
  if (word == "enspace") Emit(' ');
}

void TRtfReader::ControlSymbol(char symbol) {
  switch (symbol) {
    case '\\':
    case '{':
    case '}':
      Emit(symbol);
      break;
    case '~':
      Emit('\xA0');
      break;
    case '_':
      Emit('-');
      break;
    case '*':
      if (overflow_ == 0) groups_.back().skip = true;
      break;
    case '\'': {
      // With fewer than two hex digits nothing is emitted, and the following characters are read
      // as text. The bounds checks keep every read inside the input.
      const int high = pos_ < text_.size() ? HexValue(text_[pos_]) : -1;
      const int low = pos_ + 1 < text_.size() ? HexValue(text_[pos_ + 1]) : -1;
      if (high < 0 || low < 0) break;
      pos_ += 2;
      Emit(static_cast<char>(high * 16 + low));
      break;
    }
    case '\r':
    case '\n':
      EmitLineBreak();
      break;
    default:  // \- (optional hyphen), \| and other symbols carry no text
      break;
  }
}

void TRtfReader::Emit(char c) {
  // The count goes down even inside a skipped group, so counting the replacements does not depend
  // on whether they would be shown.
  if (pendingSkip_ > 0) {
    --pendingSkip_;
    return;
  }
  if (!Skipping()) out_.push_back(c);
}

void TRtfReader::EmitLineBreak() {
  // A line break ends any run of replacement characters, so text after it is kept.
  pendingSkip_ = 0;
  if (Skipping()) return;
  out_ += "\r\n";
}

}  // namespace

bool IsRtf(std::string_view text) { return TrimLeft(text).substr(0, 5) == "{\\rtf"; }

std::string RtfToText(std::string_view text) {
  if (!IsRtf(text)) return std::string(text);
  // Leading blanks are cut before reading, which is why RtfDocumentEnd adds them back.
  return TRtfReader(TrimLeft(text)).Run();
}

size_t RtfDocumentEnd(std::string_view text) {
  if (!IsRtf(text)) return std::string_view::npos;
  const std::string_view document = TrimLeft(text);
  TRtfReader reader(document);
  reader.Run();
  if (reader.End() == std::string_view::npos) return std::string_view::npos;
  // This adds back the trimmed blanks: three leading blanks and a closing brace at 120 in the
  // trimmed text give 123.
  return text.size() - document.size() + reader.End();
}

}  // namespace sp
