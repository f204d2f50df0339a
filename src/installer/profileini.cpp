/*
 * Reads and writes one key of an INI file, keeping nothing between calls. Each call reads the
 * whole text and splits it into lines with their breaks (Lines). Locate then finds the first
 * matching section header, the section's last key line and the first matching key line. ReadString
 * cuts the value out of that key line. WriteString splices one change into the original text at
 * one of those places and hands the result to ReplaceFileAtomically, so bytes outside the splice
 * stay as they were.
 */
#include "installer/profileini.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/filesys.h"
#include "support/files.h"
#include "support/inifile.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {

namespace {

// A line of the file: its text [start, end) and its break [end, next).
struct TLine {
  size_t start, end, next;
};

std::vector<TLine> Lines(std::string_view text) {
  std::vector<TLine> lines;
  ForEachLine(text, [&](std::string_view line) {
    // The offset is the view's distance from the start of text, so ForEachLine's views must point
    // into text itself.
    const size_t start = static_cast<size_t>(line.data() - text.data());
    const size_t end = start + line.size();
    size_t next = end;
    // A break is CR, LF or CR LF; next == end marks a last line without a break, which WriteString
    // checks before appending after it.
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n') ++next;
    lines.push_back({start, end, next});
  });
  return lines;
}

std::optional<std::string_view> HeaderName(std::string_view line) {
  line = TrimLeft(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  // Without "]" the name runs to the end of the line; for "[ab]x", close is 3 and substr(1, 2)
  // gives "ab".
  return Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// The key of a key line, or nullopt for comments and lines without "=".
std::optional<std::string_view> KeyName(std::string_view line) {
  const std::string_view trimmed = TrimLeft(line);
  const size_t equals = trimmed.find('=');
  if (trimmed.empty() || trimmed.front() == ';' || equals == std::string_view::npos) return std::nullopt;
  return Trim(trimmed.substr(0, equals));
}

// Where a section and a key were found in the file's lines.
struct TPlace {
  std::optional<size_t> header;     // index of the section's header line
  size_t sectionEnd = 0;            // index after the section's last line
  size_t lastKey = 0;               // index of its last key line (the header when none)
  std::optional<size_t> keyLine;    // index of the key's line
};

TPlace Locate(std::string_view text, const std::vector<TLine>& lines, std::string_view section,
              std::string_view key) {
  TPlace place;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = text.substr(lines[i].start, lines[i].end - lines[i].start);
    const auto name = HeaderName(line);
    if (place.header) {
      // The next header ends the section, so a later section of the same name is never searched.
      if (name) break;
      place.sectionEnd = i + 1;
      const auto found = KeyName(line);
      if (found) place.lastKey = i;
      // Only the first matching key counts, and an empty name never matches, here or for the
      // section.
      if (!place.keyLine && found && SameText(*found, key) && !found->empty()) place.keyLine = i;
    } else if (name && SameText(*name, section) && !name->empty()) {
      place.header = i;
      place.sectionEnd = i + 1;
      place.lastKey = i;
    }
  }
  return place;
}

// The file's text; a missing file is empty. False when it exists but
// cannot be read.
bool ReadText(const std::string& fileName, std::string& text) {
  text.clear();
  const int error = ReadWholeFile(AnsiToUtf8(fileName), text);
  // ENOENT and ENOTDIR count as a missing file: text stays empty, reads fall back and writes
  // create the file.
  return error == 0 || error == ENOENT || error == ENOTDIR;
}

}  // namespace

std::string TProfileIni::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  std::string text;
  if (!key.empty() && !section.empty() && ReadText(fileName_, text)) {
    const std::vector<TLine> lines = Lines(text);
    const TPlace place = Locate(text, lines, section, key);
    if (place.keyLine) {
      const TLine& line = lines[*place.keyLine];
      const std::string_view content = std::string_view(text).substr(line.start, line.end - line.start);
      // find cannot fail here, because KeyName only accepts lines that hold "=".
      std::string_view value = Trim(content.substr(content.find('=') + 1));
      // One matching pair is removed: "'a b'" becomes "a b", while a lone or mismatched quote
      // stays.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      return std::string(value.substr(0, kMaxReadLength));
    }
  }
  // The fallback gets the same cut as a found value, after its trailing blanks are removed.
  return std::string(TrimRight(fallback).substr(0, kMaxReadLength));
}

void TProfileIni::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const EIniFileException refused = RefusedWrite();
  std::string text;
  if (section.empty() || key.empty() || !ReadText(fileName_, text)) throw refused;
  const std::vector<TLine> lines = Lines(text);
  const TPlace place = Locate(text, lines, section, key);
  // A new line uses the trimmed key; an existing line keeps its own spelling of the key, minus
  // surrounding blanks.
  const std::string keyLine = std::string(Trim(key)) + "=" + std::string(value);
  std::string changed;
  if (place.keyLine) {
    const TLine& line = lines[*place.keyLine];
    const std::string_view content = std::string_view(text).substr(line.start, line.end - line.start);
    const std::string_view oldKey = Trim(content.substr(0, content.find('=')));
    // Only [start, end) is replaced, so the line's break and every other byte stay.
    changed = text.substr(0, line.start) + std::string(oldKey) + "=" + std::string(value) + text.substr(line.end);
  } else if (place.header) {
    const TLine& after = lines[place.lastKey];
    // When the last key line is also the file's last and has no break, one is added first:
    // "[s]\nk=1" becomes "[s]\nk=1\r\nnew=v\r\n".
    const std::string breakBefore = after.next == after.end ? "\r\n" : "";
    changed = text.substr(0, after.next) + breakBefore + keyLine + "\r\n" + text.substr(after.next);
  } else {
    changed = text;
    if (!changed.empty() && changed.back() != '\n' && changed.back() != '\r') changed += "\r\n";
    // A blank line separates the new section unless the file is empty or its last line is already
    // blank.
    if (!lines.empty() && lines.back().end > lines.back().start) changed += "\r\n";
    changed.append(1, '[').append(Trim(section)).append("]\r\n").append(keyLine).append("\r\n");
  }
  try {
    ReplaceFileAtomically(fileName_, changed);
  } catch (const Exception&) {
    // Any Exception from replacing becomes the refused-write error naming the file.
    throw refused;
  }
}

}  // namespace sp
