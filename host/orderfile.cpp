/*
 * Parses an order file from UTF-8 text into a TOrderFile in one pass, line by line. Each line,
 * with its CR removed, is converted to Windows-1252 and rejected unless it converts back
 * unchanged. Known section headers, matched with SameText, switch the reader's state, and each may
 * appear only once. Lines of [Order] and [Keys] become KEY = value records, the first row of
 * [Lines] names the fields and later rows hold '|'-separated cells, and [Note] collects its lines
 * as they stand. Any error throws EOrderFileError naming the line; ReadOrderFile loads a whole
 * file within kMaxOrderFileSize and hands it to the same parser.
 */
#include "host/orderfile.h"

#include <array>

#include "platform/filesys.h"
#include "platform/stream.h"
#include "support/text1252.h"

namespace sp {

namespace {

// Cap on the cells of one [Lines] row, header row included; a 257th cell fails.
constexpr size_t kMaxLineFields = 256;

// None is the state before the first header; the values index seen_, which has one entry for each
// of the five.
enum class TSection { None, Order, Lines, Note, Keys };

struct TSectionName {
  std::string_view name;
  TSection section;
};
constexpr std::array<TSectionName, 4> kSections = {
    {{"[Order]", TSection::Order}, {"[Lines]", TSection::Lines}, {"[Note]", TSection::Note}, {"[Keys]", TSection::Keys}}};

// Never returns, so callers need no return or break after it.
[[noreturn]] void Fail(int line, const std::string& what) {
  throw EOrderFileError("order file line " + std::to_string(line) + ": " + what);
}

// Only space and tab count as blanks; the CR at a line's end was already removed.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at text[pos] == '"' into `out`; returns the
// position after the closing quote.
size_t ReadQuoted(std::string_view text, size_t pos, int line, std::string& out) {
  out.clear();
  for (++pos; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') return pos + 1;
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // A backslash as the last byte leaves the loop and fails as an unclosed quote.
    if (++pos >= text.size()) break;
    switch (text[pos]) {
      case '\\': out.push_back('\\'); break;
      case '"': out.push_back('"'); break;
      case 'r': out.push_back('\r'); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      // \0 puts a NUL byte into the text.
      case '0': out.push_back('\0'); break;
      // Exactly two digits must follow \x, and the byte is taken as is, because the line was
      // already converted to Windows-1252: \x41 gives 4*16+1 = 65. pos moves to the second digit,
      // and the loop's ++pos steps past it.
      case 'x': {
        const int high = pos + 1 < text.size() ? HexDigit(text[pos + 1]) : -1;
        const int low = pos + 2 < text.size() ? HexDigit(text[pos + 2]) : -1;
        if (high < 0 || low < 0) Fail(line, "\\x needs two hexadecimal digits");
        out.push_back(static_cast<char>(high * 16 + low));
        pos += 2;
        break;
      }
      default:
        Fail(line, std::string("unknown escape \\") + text[pos] + " in a quoted text");
    }
  }
  Fail(line, "quoted text without its closing \"");
}

// A value or a cell: a quoted text, or the text as it stands without the
// blanks around it. `end` is the byte that ends an unquoted text (0: none).
// Returns the position after the value and the blanks behind it.
size_t ReadValue(std::string_view text, size_t pos, char end, int line, std::string& out) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  // After a quoted value only blanks may come before `end`; with end 0, as for record values, any
  // further text fails.
  if (pos < text.size() && text[pos] == '"') {
    pos = ReadQuoted(text, pos, line, out);
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos < text.size() && text[pos] != end) Fail(line, "text after a closing \"");
    return pos;
  }
  // find gives npos when `end` is missing, and min turns that into the end of the text; end 0
  // takes the rest of the line.
  const size_t stop = end ? std::min(text.find(end, pos), text.size()) : text.size();
  // Blanks inside an unquoted value stay: "a b | c" gives "a b" and "c".
  out = std::string(TrimSpaces(text.substr(pos, stop - pos)));
  return stop;
}

// Every '|' starts another cell, so "A|B|" yields three cells, the last one empty.
std::vector<std::string> ReadCells(std::string_view text, int line) {
  std::vector<std::string> cells;
  size_t pos = 0;
  while (true) {
    std::string cell;
    pos = ReadValue(text, pos, '|', line, cell);
    // Checked before the push, so at most kMaxLineFields cells are accepted.
    if (cells.size() >= kMaxLineFields) Fail(line, "more than " + std::to_string(kMaxLineFields) + " cells");
    cells.push_back(std::move(cell));
    if (pos >= text.size()) return cells;
    ++pos;  // the '|'
  }
}

// KEY = value; in [Keys] the key may end in [A] (ValueA) or [B] (ValueB).
TOrderRecord ReadRecord(std::string_view text, int line, bool allowField) {
  TOrderRecord record;
  record.Line = line;
  size_t pos = 0;
  // text is never empty here because the caller skips blank lines; a quoted key may hold '=' or
  // blanks, since the search for '=' starts after its closing quote.
  if (text.front() == '"') {
    pos = ReadQuoted(text, 0, line, record.Ident);
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
  }
  // The first '=' after the key ends it, so an unquoted key cannot contain '=' while the value
  // may.
  const size_t equals = text.find('=', pos);
  if (equals == std::string_view::npos) Fail(line, "expected KEY = VALUE");
  std::string_view rest = TrimSpaces(text.substr(pos, equals - pos));
  // Only in [Keys]: [A] sets Binary, [B] sets it false, and the suffix is cut from the key, so
  // "Price [A] = 1" gives the key "Price".
  if (allowField && (rest.ends_with("[A]") || rest.ends_with("[B]"))) {
    record.Binary = rest.ends_with("[A]");
    rest.remove_suffix(3);
    rest = TrimSpaces(rest);
  }
  // pos 0 means the key was unquoted; behind a quoted key only the [A]/[B] suffix may stand before
  // '='.
  if (pos == 0) record.Ident = std::string(rest);
  else if (!rest.empty()) Fail(line, "text between the quoted key and \"=\"");
  if (record.Ident.empty()) Fail(line, "empty key");
  // The value runs to the end of the line, so the returned position is not needed.
  ReadValue(text, equals + 1, 0, line, record.Value);
  return record;
}

// Converting back must give the original bytes; any difference means the line was not valid UTF-8
// or held a character outside Windows-1252.
std::string LineToAnsi(std::string_view utf8, int line) {
  std::string ansi = Utf8ToAnsi(utf8);
  if (AnsiToUtf8(ansi) != utf8) Fail(line, "not UTF-8, or a character that Windows-1252 cannot hold");
  return ansi;
}

TSection SectionOf(std::string_view trimmed) {
  for (const auto& s : kSections)
    if (SameText(trimmed, s.name)) return s.section;
  return TSection::None;
}

// One reader serves one parse: its section state, seen flags and pending note lines are never
// reset.
class TOrderFileReader {
 public:
  TOrderFile Run(std::string_view utf8);

 private:
  void ContentLine(std::string_view text, int line);
  void EndNote();

  TOrderFile file_;
  TSection section_ = TSection::None;
  std::array<bool, 5> seen_{};
  std::vector<std::string> note_;
};

TOrderFile TOrderFileReader::Run(std::string_view utf8) {
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  int line = 0;
  // `line == 0` makes empty input run once as a single empty line, which is skipped; a final LF
  // ends the loop without an extra empty line.
  while (!utf8.empty() || line == 0) {
    ++line;
    const size_t lf = utf8.find('\n');
    std::string_view raw = utf8.substr(0, lf);
    utf8.remove_prefix(lf == std::string_view::npos ? utf8.size() : lf + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const std::string text = LineToAnsi(raw, line);
    const std::string_view trimmed = TrimSpaces(text);
    const TSection next = SectionOf(trimmed);
    if (next != TSection::None) {
      // A note ends only at the next known header; unknown bracketed lines, '#' lines and blanks
      // inside a note stay note text, because the note check comes before those checks.
      if (section_ == TSection::Note) EndNote();
      // seen_ is indexed by the section found, not by its spelling, so a second header for the
      // same section fails however it is written.
      if (seen_[static_cast<size_t>(next)]) Fail(line, "section " + std::string(trimmed) + " given twice");
      seen_[static_cast<size_t>(next)] = true;
      section_ = next;
      // An empty [Lines] still sets HasLines, and an empty [Note] still yields an empty note
      // rather than none.
      if (next == TSection::Lines) file_.HasLines = true;
      if (next == TSection::Note) file_.Note.emplace();
      continue;
    }
    if (section_ == TSection::Note) {
      note_.push_back(text);
      continue;
    }
    if (trimmed.empty() || trimmed.front() == '#') continue;
    if (trimmed.front() == '[' && trimmed.back() == ']')
      Fail(line, "unknown section " + std::string(trimmed) + " (known: [Order], [Lines], [Note], [Keys])");
    ContentLine(trimmed, line);
  }
  if (section_ == TSection::Note) EndNote();
  return std::move(file_);
}

void TOrderFileReader::ContentLine(std::string_view text, int line) {
  switch (section_) {
    case TSection::None:
      Fail(line, "text before the first section");
    case TSection::Order:
      file_.Head.push_back(ReadRecord(text, line, false));
      break;
    case TSection::Keys:
      file_.Extra.push_back(ReadRecord(text, line, true));
      break;
    case TSection::Lines:
      // LinesHeaderLine 0 means the header row is still to come; line numbers start at 1, so 0 is
      // never a real line.
      if (file_.LinesHeaderLine == 0) {
        file_.LinesHeaderLine = line;
        file_.LineFields = ReadCells(text, line);
        // Names must be non-empty and distinct under SameText; the pairwise check is quadratic but
        // bounded by the 256-cell cap.
        for (size_t i = 0; i < file_.LineFields.size(); ++i) {
          if (file_.LineFields[i].empty()) Fail(line, "empty field name in the header row");
          for (size_t j = 0; j < i; ++j)
            if (SameText(file_.LineFields[i], file_.LineFields[j]))
              Fail(line, "field " + file_.LineFields[i] + " named twice");
        }
      } else {
        auto cells = ReadCells(text, line);
        // Short rows are padded with empty cells, so with three fields "a|b" becomes "a", "b", "";
        // longer rows fail.
        if (cells.size() > file_.LineFields.size())
          Fail(line, std::to_string(cells.size()) + " cells, but the header row names " +
                         std::to_string(file_.LineFields.size()) + " fields");
        cells.resize(file_.LineFields.size());
        file_.Lines.push_back(std::move(cells));
      }
      break;
    case TSection::Note:
      break;
  }
}

// Leading and trailing blank lines are dropped, inner ones kept, and the rest joined with CRLF:
// "", "a", "", "b", "" gives "a\r\n\r\nb". Run created the note when its header was read, so
// *file_.Note exists here.
void TOrderFileReader::EndNote() {
  auto blank = [](const std::string& s) { return TrimSpaces(s).empty(); };
  size_t first = 0, last = note_.size();
  while (first < last && blank(note_[first])) ++first;
  while (last > first && blank(note_[last - 1])) --last;
  std::string& note = *file_.Note;
  for (size_t i = first; i < last; ++i) {
    if (i > first) note += "\r\n";
    note += note_[i];
  }
  note_.clear();
}

}  // namespace

TOrderFile ParseOrderFile(std::string_view utf8) { return TOrderFileReader().Run(utf8); }

TOrderFile ReadOrderFile(const std::string& path) {
  int error = 0;
  const int fd = OpenFile(path, TFileOpen::Read, error);
  if (fd < 0) throw EOrderFileError("order file " + path + ": cannot be opened (errno " + std::to_string(error) + ")");
  THandleStream file(fd);
  const int64_t size = file.Size();
  // A negative size or one above kMaxOrderFileSize is refused before the buffer is allocated, and
  // a short read fails instead of parsing part of the file.
  if (size < 0 || static_cast<uint64_t>(size) > kMaxOrderFileSize)
    throw EOrderFileError("order file " + path + ": larger than 16 MiB");
  std::string bytes(static_cast<size_t>(size), '\0');
  if (file.Read(bytes.data(), size) != size) throw EOrderFileError("order file " + path + ": cannot be read");
  return ParseOrderFile(bytes);
}

}  // namespace sp
