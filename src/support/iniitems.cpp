/*
 * Implements TIniItems as lazily split blocks. Loading keeps the text in one buffer, takes header
 * positions and counts from ScanIniText, and cuts the buffer into a leading block plus one block
 * per header, each registered in a hash bucket. A block becomes a vector of items only when an
 * operation looks into it (Split). Its lines are first classified by their first byte, and only
 * later parsed into key and value (Parse). Edits go through Insert and Remove, which keep the
 * statistics and line count in step and drop the block's key index. New texts live in kept_ so
 * that item views stay valid, and saving writes untouched blocks straight from the buffer.
 */
#include "support/iniitems.h"

#include <algorithm>

#include "platform/errors.h"
#include "support/files.h"
#include "support/iniscan.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {

// Every byte goes through UpperTable before the xor, so "key" and "KEY" hash alike, while the
// rotation makes byte order count. Sections and key indexes use only the low byte as a bucket
// number; FindKey also compares the full value before calling the slower SameName.
uint32_t NameHash(std::string_view name) {
  uint32_t hash = 0;
  for (const char c : name) hash = ((hash << 2) | (hash >> 30)) ^ UpperTable[static_cast<unsigned char>(c)];
  return hash;
}

// An empty first name never matches, not even another empty name, so a lookup never finds an
// unnamed section or key.
bool SameName(std::string_view a, std::string_view b) { return !a.empty() && SameText(a, b); }

// For a="x;y";z the ";" at offset 4 lies inside quotes, so the one at offset 7 is found and the
// result is 8; 0 can mean "none" because positions are 1-based.
size_t InlineCommentPos(std::string_view text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    else if (text[i] == ';' && !quoted) return i + 1;
  }
  return 0;
}

// ---- Loading and saving --------------------------------------------------

void TIniItems::LoadFromText(std::string text) {
  // Clearing first drops every item and section that views the old buffer.
  Clear();
  // afterNul_ keeps the NUL byte itself, so saving writes it back too.
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    afterNul_ = text.substr(nul);
    text.resize(nul);
  }
  // The buffer is scanned and viewed only once it is in text_, because section names and later
  // items are views into text_.
  text_ = std::move(text);
  const TIniScan scan = ScanIniText(text_);
  lineCount_ = scan.lines;
  onlyCrLf_ = scan.onlyCrLf;
  statistics_.Blanks = scan.blanks;
  statistics_.Comments = scan.comments;
  statistics_.Sections = static_cast<int32_t>(scan.headers.size());
  // Entries comes from subtraction, so text and raw lines count as entries. For example, 10 lines
  // with 2 blanks, 1 comment and 2 headers give 5.
  statistics_.Entries = scan.lines - scan.blanks - scan.comments - statistics_.Sections;

  TBlock& first = blocks_.emplace_back();
  // The leading block runs from offset 0 to the first header and holds as many lines as that
  // header's line index; without headers it covers the whole text.
  first.end = scan.headers.empty() ? text_.size() : scan.headers.front().lineStart;
  first.lineCount = scan.headers.empty() ? scan.lines : scan.headers.front().lineIndex;
  for (size_t i = 0; i < scan.headers.size(); ++i) {
    const TIniHeader& header = scan.headers[i];
    const bool last = i + 1 == scan.headers.size();
    TBlock& block = blocks_.emplace_back();
    block.begin = header.lineStart;
    block.end = last ? text_.size() : scan.headers[i + 1].lineStart;
    block.lineCount = (last ? scan.lines : scan.headers[i + 1].lineIndex) - header.lineIndex;
    // This drops the brackets: "[Main]" with lineStart 10 and lineEnd 16 gives offset 11, length
    // 4, "Main".
    Register(block, std::string_view(text_).substr(header.lineStart + 1, header.lineEnd - header.lineStart - 2));
  }
  // Integer division: 999 entries in 4 sections give 249 and leave the mode off, while 1000 give
  // 250 and turn it on.
  if (statistics_.Sections > 0 && statistics_.Entries / statistics_.Sections >= 250) keyIndexMode_ = true;
}

void TIniItems::LoadFromStream(TStream& stream) { LoadFromText(stream.ReadRest()); }

std::string TIniItems::SaveToText() const {
  std::string text;
  text.reserve(text_.size() + 64);
  for (const TBlock& block : blocks_) {
    if (!block.split) {
      const std::string_view range = std::string_view(text_).substr(block.begin, block.end - block.begin);
      // onlyCrLf_ means every loaded line ended in CR LF, so the raw range is already in output
      // form. Otherwise each line is written again with CR LF, which also ends a last line that
      // had no break.
      if (onlyCrLf_) {
        text += range;
      } else {
        ForEachLine(range, [&](std::string_view line) {
          text += line;
          text += "\r\n";
        });
      }
      continue;
    }
    // Split blocks are rebuilt from their items, so a parsed key line loses the blanks around "="
    // and its name.
    for (const TIniItem& item : block.lines) {
      text += item.Name;
      if (item.Kind == lkEntry) {
        text += '=';
        text += item.Value;
      }
      text += "\r\n";
    }
  }
  text += afterNul_;
  return text;
}

void TIniItems::SaveToStream(TStream& stream) const { stream.WriteText(SaveToText()); }

void TIniItems::Clear() {
  blocks_.clear();
  for (auto& bucket : sections_) bucket.clear();
  lastSection_ = nullptr;
  statistics_ = {};
  lineCount_ = 0;
  onlyCrLf_ = true;
  kept_.clear();
  text_.clear();
  afterNul_.clear();
}

const TIniItem& TIniItems::Item(int32_t index) const {
  if (index >= 0) {
    int32_t first = 0;
    for (TBlock& block : blocks_) {
      if (index < first + block.lineCount) {
        // Splitting inside this const accessor is why blocks_ is mutable and Split is const.
        Split(block);
        return block.lines[static_cast<size_t>(index - first)];
      }
      first += block.lineCount;
    }
  }
  // Both negative indexes and indexes at or past Count() end here.
  throw EStringListError(
      ReplaceTextAll(Ansi("Der Index der Liste überschreitet das Maximum (%d)"), "%d", std::to_string(index)));
}

// ---- Lines ---------------------------------------------------------------

TIniItem TIniItems::Classified(std::string_view line) const {
  TIniItem item;
  item.Name = line;
  // Any other line stays lkRaw; deciding between key and text waits for Parse.
  if (line.empty()) item.Kind = lkBlank;
  else if (line.front() == ';') item.Kind = lkComment;
  else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') item.Kind = lkSection;
  return item;
}

void TIniItems::Split(TBlock& block) const {
  // Once split, the items and not the [begin, end) range describe the block, so a second call must
  // not append the lines again.
  if (block.split) return;
  block.lines.reserve(static_cast<size_t>(block.lineCount));
  ForEachLine(std::string_view(text_).substr(block.begin, block.end - block.begin),
              [&](std::string_view line) { block.lines.push_back(Classified(line)); });
  block.split = true;
}

void TIniItems::Parse(TIniItem& item) const {
  if (item.Kind != lkRaw) return;
  // The first "=" splits the line, so "a = b=c" gives name "a" and value "b=c".
  const size_t equals = item.Name.find('=');
  if (equals == std::string_view::npos) {
    item.Kind = lkText;
    item.Name = TrimLeft(item.Name);
    return;
  }
  item.Value = Trim(item.Name.substr(equals + 1));
  item.Name = Trim(item.Name.substr(0, equals));
  item.Kind = lkEntry;
  item.Hash = NameHash(item.Name);
}

// A deque does not move earlier strings on emplace_back, so views returned before stay valid;
// nothing leaves kept_ until Clear.
std::string_view TIniItems::Keep(std::string text) { return kept_.emplace_back(std::move(text)); }

void TIniItems::Count(TLineKind kind, int delta) {
  switch (kind) {
    case lkBlank: statistics_.Blanks += delta; break;
    case lkComment: statistics_.Comments += delta; break;
    case lkSection: statistics_.Sections += delta; break;
    // The default case counts lkEntry, lkText and lkRaw, matching how LoadFromText derives
    // Entries.
    default: statistics_.Entries += delta; break;
  }
  lineCount_ += delta;
}

// Key indexes hold positions within their block, so only the changed
// block's index goes stale.
void TIniItems::Insert(TBlock& block, int32_t at, TIniItem item) {
  Split(block);
  Count(item.Kind, +1);
  block.lines.insert(block.lines.begin() + at, item);
  ++block.lineCount;
  if (block.section) block.section->KeyIndex.reset();
}

void TIniItems::Remove(TBlock& block, int32_t from, int32_t count) {
  Split(block);
  // Kinds are counted before the erase because the items are gone afterwards.
  for (int32_t i = from; i < from + count; ++i) Count(block.lines[static_cast<size_t>(i)].Kind, -1);
  block.lines.erase(block.lines.begin() + from, block.lines.begin() + from + count);
  block.lineCount -= count;
  if (block.section) block.section->KeyIndex.reset();
}

void TIniItems::Register(TBlock& block, std::string_view name) {
  auto section = std::make_unique<TSection>();
  section->Block = &block;
  section->Name = name;
  block.section = section.get();
  // The bucket owns the TSection; the block and section point at each other, which works because
  // blocks_ is a list whose elements never move.
  sections_[NameHash(name) & 0xFF].push_back(std::move(section));
}

void TIniItems::AppendLine(std::string text) {
  // blocks_ must not be empty here, since a non-header line goes to blocks_.back(); FindSection
  // creates a block before calling this.
  const TIniItem item = Classified(Keep(std::move(text)));
  if (item.Kind == lkSection) {
    TBlock& block = blocks_.emplace_back();
    block.split = true;
    block.lines.push_back(item);
    block.lineCount = 1;
    Count(lkSection, +1);
    Register(block, item.Name.substr(1, item.Name.size() - 2));
    return;
  }
  TBlock& last = blocks_.back();
  Insert(last, last.lineCount, item);
}

// ---- Sections and keys ---------------------------------------------------

TIniItems::TSection* TIniItems::FindSection(std::string_view name, bool create) {
  // The one-entry cache spares the bucket walk for repeated lookups of the same section.
  if (lastSection_ && SameName(lastSection_->Name, name)) return lastSection_;
  auto& bucket = sections_[NameHash(name) & 0xFF];
  // Walking from the back returns the last registered of duplicate names, because loading
  // registers in file order and created sections are pushed last.
  for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
    if (SameName((*it)->Name, name)) return lastSection_ = it->get();
  }
  if (!create) return nullptr;
  if (blocks_.empty()) blocks_.emplace_back();
  // Item on the last line also splits the last block if needed.
  if (lineCount_ > 0 && Item(lineCount_ - 1).Kind != lkBlank) AppendLine("");
  std::string header;
  header.reserve(name.size() + 2);
  header.append(1, '[').append(name).append(1, ']');
  AppendLine(std::move(header));
  return lastSection_ = blocks_.back().section;
}

void TIniItems::BuildKeyIndex(TSection& section) {
  section.KeyIndex = std::make_unique<TSection::TKeyIndex>();
  TBlock& block = *section.Block;
  Split(block);
  for (int32_t line = 1; line < block.lineCount; ++line) {
    TIniItem& item = block.lines[static_cast<size_t>(line)];
    Parse(item);
    if (item.Kind == lkEntry) (*section.KeyIndex)[item.Hash & 0xFF].push_back(line);
  }
}

TIniItems::TKeyRef TIniItems::FindKey(std::string_view sectionName, std::string_view key, bool create,
                                      bool linear) {
  TSection* section = FindSection(sectionName, create);
  if (!section) return {};
  TBlock& block = *section->Block;
  Split(block);
  const uint32_t hash = NameHash(key);
  auto matches = [&](int32_t line) {
    const TIniItem& item = block.lines[static_cast<size_t>(line)];
    return item.Kind == lkEntry && item.Hash == hash && SameName(item.Name, key);
  };
  if (keyIndexMode_ && !linear) {
    if (!section->KeyIndex) BuildKeyIndex(*section);
    const auto& bucket = (*section->KeyIndex)[hash & 0xFF];
    for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
      if (matches(*it)) return {&block, *it};
    }
  } else {
    // The linear walk stops at the first match and leaves the lines below it unparsed.
    for (int32_t line = 1; line < block.lineCount; ++line) {
      Parse(block.lines[static_cast<size_t>(line)]);
      if (matches(line)) return {&block, line};
    }
  }
  if (!create) return {};
  // Below the last key or text line, above trailing comments and blanks.
  int32_t at = 1;
  for (int32_t line = 1; line < block.lineCount; ++line) {
    const TLineKind kind = block.lines[static_cast<size_t>(line)].Kind;
    if (kind == lkEntry || kind == lkText) at = line + 1;
  }
  TIniItem item;
  item.Kind = lkEntry;
  item.Name = Keep(std::string(Trim(key)));
  item.Hash = NameHash(item.Name);
  Insert(block, at, item);
  return {&block, at};
}

std::string_view TIniItems::Value(TKeyRef key) const { return key.block->lines[static_cast<size_t>(key.line)].Value; }

void TIniItems::SetValue(TKeyRef key, std::string value) {
  // The value is stored as given, with no trimming.
  key.block->lines[static_cast<size_t>(key.line)].Value = Keep(std::move(value));
}

void TIniItems::DeleteKey(TKeyRef key) { Remove(*key.block, key.line, 1); }

void TIniItems::EraseSection(TSection* section) {
  TBlock& block = *section->Block;
  Split(block);
  // The section's lines end at its last key or text line, plus the blank
  // lines after it unless a comment follows them with at most one blank.
  int32_t last = 0;
  // For header, a=1, blank, ;c, blank the result is last = 2, so ;c and the final blank stay. With
  // one more blank after it, last becomes 5 and all lines go.
  int n = 0;
  for (int32_t line = 1; line < block.lineCount; ++line) {
    switch (block.lines[static_cast<size_t>(line)].Kind) {
      case lkComment:
        n = -1;
        break;
      case lkBlank:
        if (++n > 0) last = line;
        break;
      default:
        last = line;
        n = 0;
        break;
    }
  }
  // The cache is cleared before the bucket destroys the TSection it may point to.
  if (lastSection_ == section) lastSection_ = nullptr;
  auto& bucket = sections_[NameHash(section->Name) & 0xFF];
  bucket.erase(std::find_if(bucket.begin(), bucket.end(), [&](const auto& s) { return s.get() == section; }));
  // This must come before Remove, which would otherwise reset the key index of the TSection
  // already destroyed above.
  block.section = nullptr;
  Remove(block, 0, last + 1);
  // What stays (comments and blanks) now follows the block above.
  const auto it = std::find_if(blocks_.begin(), blocks_.end(), [&](const TBlock& b) { return &b == &block; });
  // A previous block always exists because the leading block never has a section.
  TBlock& above = *std::prev(it);
  Split(above);
  // The moved lines keep their counts, so the statistics stay as Remove left them.
  above.lines.insert(above.lines.end(), block.lines.begin(), block.lines.end());
  above.lineCount += block.lineCount;
  blocks_.erase(it);
}

std::vector<std::string> TIniItems::SectionNames() {
  std::vector<std::string> names;
  for (TBlock& block : blocks_) {
    // Every block gets split, so a later save writes all parsed lines in their rebuilt form.
    Split(block);
    for (TIniItem& item : block.lines) {
      Parse(item);
      if (item.Kind == lkSection) names.emplace_back(item.Name.substr(1, item.Name.size() - 2));
    }
  }
  return names;
}

std::vector<std::string> TIniItems::KeyNames(std::string_view sectionName) {
  std::vector<std::string> names;
  TSection* section = FindSection(sectionName, false);
  // A missing section yields an empty list and is not created.
  if (!section) return names;
  TBlock& block = *section->Block;
  Split(block);
  for (int32_t line = 1; line < block.lineCount; ++line) {
    TIniItem& item = block.lines[static_cast<size_t>(line)];
    Parse(item);
    if (item.Kind == lkEntry) names.emplace_back(item.Name);
  }
  return names;
}

}  // namespace sp
