/*
 * Writes a memory table as CSV text and loads one back. Writing puts a definition block of field
 * and index lines between "@@" marker lines first, for the Store variant only. Then come a header
 * line of shown names and one line per record, with a comma after every cell. Loading goes through
 * TCsvLoader: TLineReader splits the text into lines and TCellReader splits each line into cells.
 * An optional definition block builds a new field layout, the first other line maps header names
 * to fields, and every line after it becomes a record. The table is touched only after the whole
 * text has parsed, so a load that throws leaves it as it was.
 */
#include "datamap/csvformat.h"

#include <cstring>
#include <optional>
#include <unordered_map>

#include "datamap/fieldcodec.h"
#include "support/text1252.h"

namespace sp {
namespace {

// Each marker is written quoted as the first cell of its own line; MarkerOf recognises it bare or
// quoted.
constexpr std::string_view kVersionMarker = "@@FILE VERSION@@";
constexpr std::string_view kVersion = "251";
constexpr std::string_view kTableStart = "@@TABLEDEF START@@";
constexpr std::string_view kTableEnd = "@@TABLEDEF END@@";
constexpr std::string_view kIndexStart = "@@INDEXDEF START@@";
constexpr std::string_view kIndexEnd = "@@INDEXDEF END@@";
constexpr std::string_view kLineEnd = "\r\n";
// Each byte of text allows at most four values, which limits records times fields; for example,
// 1,000 bytes allow 4,000 values, which is 400 records of 10 fields.
constexpr size_t kValuesPerByte = 4;

TValueFormats FormatsOf(TCsvVariant variant) {
  // Only Store uses the fixed value formats; every other variant uses the regional ones, for
  // writing and loading alike.
  return variant == TCsvVariant::Store ? TValueFormats::Fixed : TValueFormats::Regional;
}

// ---- Writing

void AppendFieldDefinition(std::string& out, const TFieldDef& def) {
  // The line is name=type,size,shown name,edit mask,width, then the flags REQ, RO and INV when
  // set, then the kind and the default expression. The whole line is quoted once more as one cell,
  // so a reader first unquotes it and then splits the inner text.
  std::string line = def.Name + "=" + std::string(FieldTypeName(def.DataType)) + "," + std::to_string(def.Size) + ",";
  AppendQuoted(line, def.ShownName());
  line += ',';
  AppendQuoted(line, def.EditMask);
  line += ',';
  line += std::to_string(def.ShownWidth());
  if (def.Required) line += ",REQ";
  if (def.ReadOnly) line += ",RO";
  if (!def.Visible) line += ",INV";
  line += ',';
  line += FieldKindName(def.Kind);
  line += ',';
  AppendQuoted(line, def.DefaultExpression);
  AppendQuoted(out, line);
  out += kLineEnd;
}

// Index items stand bare unless they would not read back so.
void AppendIndexItem(std::string& line, const std::string& item) {
  // A comma would split the item, and a leading quote would be read as quoting, so only then is it
  // quoted.
  if (item.find(',') == std::string::npos && (item.empty() || item.front() != '"')) {
    line += item;
  } else {
    AppendQuoted(line, item);
  }
}

void AppendIndexDefinition(std::string& out, const TIndexDef& def) {
  std::string line = def.Name + "=";
  AppendIndexItem(line, def.Fields);
  line += ',';
  AppendIndexItem(line, def.DisplayName);
  if (def.Descending) line += ",DESC";
  if (def.CaseInsensitive) line += ",CASE";
  if (def.NonMaintained) line += ",NONMT";
  if (def.Unique) line += ",UNIQ";
  AppendQuoted(out, line);
  out += kLineEnd;
}

void AppendDefinitionBlock(std::string& out, const TMemTable& table) {
  // The order is fixed: version, table start, field lines, index start, index lines, index end,
  // table end. ReadDefinitionBlock reads a line as an index only between the two index markers.
  AppendQuoted(out, kVersionMarker);
  out += ',';
  AppendQuoted(out, kVersion);
  out += kLineEnd;
  AppendQuoted(out, kTableStart);
  out += kLineEnd;
  for (const TFieldDef& def : table.FieldDefs()) AppendFieldDefinition(out, def);
  AppendQuoted(out, kIndexStart);
  out += kLineEnd;
  for (const TIndexDef& def : table.IndexDefs()) AppendIndexDefinition(out, def);
  AppendQuoted(out, kIndexEnd);
  out += kLineEnd;
  AppendQuoted(out, kTableEnd);
  out += kLineEnd;
}

// ---- Reading

// A line's cells: quoted content undoubled, or a bare run up to the next
// comma; a cell that starts with a comma is null.
struct TCell {
  std::string text;
  bool null = false;
};

class TCellReader {
 public:
  explicit TCellReader(std::string_view line) : line_(line) {}

  // Returns false only once the line is used up, so a trailing comma adds no empty cell; for
  // example, a,,b, gives the cells a, null and b, and an empty line gives none.
  bool Next(TCell& cell) {
    if (pos_ >= line_.size()) return false;
    cell.text.clear();
    cell.null = false;
    const char first = line_[pos_];
    // An empty cell between two commas is read as null, never as an empty string.
    if (first == ',') {
      cell.null = true;
      ++pos_;
      return true;
    }
    if (first == '"') {
      ReadQuoted(cell.text);
    } else {
      const size_t comma = line_.find(',', pos_);
      const size_t end = comma == std::string_view::npos ? line_.size() : comma;
      cell.text.assign(line_.substr(pos_, end - pos_));
      pos_ = end;
    }
    // Whatever stands between a closing quote and the next comma is dropped.
    const size_t comma = line_.find(',', pos_);
    pos_ = comma == std::string_view::npos ? line_.size() : comma + 1;
    return true;
  }

 private:
  void ReadQuoted(std::string& out) {
    ++pos_;
    while (pos_ < line_.size()) {
      // Inside quotes a doubled quote stands for one quote and a single quote ends the cell;
      // without a closing quote the cell takes the rest of the line.
      const size_t quote = line_.find('"', pos_);
      if (quote == std::string_view::npos) {
        out.append(line_.substr(pos_));
        pos_ = line_.size();
        return;
      }
      out.append(line_.substr(pos_, quote - pos_));
      if (quote + 1 < line_.size() && line_[quote + 1] == '"') {
        out += '"';
        pos_ = quote + 2;
      } else {
        pos_ = quote + 1;
        return;
      }
    }
  }

  std::string_view line_;
  size_t pos_ = 0;
};

std::vector<TCell> ReadCells(std::string_view line) {
  std::vector<TCell> cells;
  TCellReader reader(line);
  TCell cell;
  while (reader.Next(cell)) cells.push_back(std::move(cell));
  return cells;
}

std::string FirstValue(std::string_view line) {
  TCellReader reader(line);
  TCell cell;
  return reader.Next(cell) ? cell.text : std::string();
}

// The first value of a line when it may be one of the "@@" markers, else "";
// saves copying a record's first value, which may be a large blob.
std::string MarkerOf(std::string_view line) {
  // Only a line that starts with @@ or "@@ is parsed; other lines give "", which equals no marker.
  const bool candidate = line.substr(0, 2) == "@@" || line.substr(0, 3) == "\"@@";
  return candidate ? FirstValue(line) : std::string();
}

// NUL also counts as a break, so an embedded NUL cuts a line in two.
bool IsLineBreak(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// Hands out the lines of a text, cut at every run of CR, LF and NUL.
class TLineReader {
 public:
  explicit TLineReader(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    while (pos_ < text_.size() && IsLineBreak(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsLineBreak(text_[pos_])) ++pos_;
    line = text_.substr(start, pos_ - start);
    lineStart_ = start;
    // Only non-empty lines are counted, so line numbers in error messages leave blank lines out.
    ++number_;
    return true;
  }
  int Number() const { return number_; }
  size_t LineStart() const { return lineStart_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  size_t lineStart_ = 0;
  int number_ = 0;
};

[[noreturn]] void RaiseBadDefinition(std::string_view line) {
  throw EMemTableError("Invalid field definition in CSV file. (" + std::string(line) + ")", TReadFaultKind::BadValue);
}

std::optional<int> ReadNumber(const std::string& text) {
  // Reads a fixed-format integer; text that does not read as an integer gives nothing.
  const auto value = TextToValue(TFieldType::ftInteger, text, TValueFormats::Fixed);
  if (!value) return std::nullopt;
  return static_cast<int>(std::get<int64_t>(*value));
}

// Splits "name=rest" and reads rest as cells.
bool SplitDefinition(std::string_view inner, std::string& name, std::vector<TCell>& cells) {
  const size_t equals = inner.find('=');
  // An empty name, in text that starts with "=", is refused like a missing "=".
  if (equals == std::string_view::npos || equals == 0) return false;
  name.assign(inner.substr(0, equals));
  cells = ReadCells(inner.substr(equals + 1));
  return true;
}

TFieldDef ReadFieldDefinition(std::string_view line) {
  // The line is one quoted cell whose unquoted text holds name=cells.
  const std::string inner = FirstValue(line);
  TFieldDef def;
  std::vector<TCell> cells;
  if (!SplitDefinition(inner, def.Name, cells) || cells.empty()) RaiseBadDefinition(line);
  const auto type = FieldTypeFromName(cells[0].text);
  // A type name that is unknown, or whose value class is Unsupported, is refused.
  if (!type || ValueClassOf(*type) == TValueClass::Unsupported)
    throw EMemTableError("Unknown field type (" + cells[0].text + ") in CSV file. (" + std::string(line) + ")",
                         TReadFaultKind::BadValue);
  def.DataType = *type;
  // The cells after the type are positional and each is optional; a line with only a name, a type
  // and a size leaves the rest at TFieldDef's defaults.
  size_t i = 1;
  if (i < cells.size()) {
    const auto size = ReadNumber(cells[i++].text);
    if (!size || *size < 0) RaiseBadDefinition(line);
    def.Size = *size;
  }
  if (i < cells.size()) def.DisplayName = cells[i++].text;
  if (i < cells.size()) def.EditMask = cells[i++].text;
  if (i < cells.size()) {
    const auto width = ReadNumber(cells[i++].text);
    if (!width) RaiseBadDefinition(line);
    def.DisplayWidth = *width;
  }
  // The flags end at the first word that is not a flag; that word must then be a known kind name,
  // or the line is refused.
  for (; i < cells.size(); ++i) {
    const std::string& word = cells[i].text;
    if (word == "REQ") {
      def.Required = true;
    } else if (word == "RO") {
      def.ReadOnly = true;
    } else if (word == "INV") {
      def.Visible = false;
    } else {
      break;
    }
  }
  if (i < cells.size()) {
    const auto kind = FieldKindFromName(cells[i++].text);
    if (!kind) RaiseBadDefinition(line);
    def.Kind = *kind;
  }
  if (i < cells.size()) def.DefaultExpression = cells[i].text;
  return def;
}

TIndexDef ReadIndexDefinition(std::string_view line) {
  const std::string inner = FirstValue(line);
  TIndexDef def;
  std::vector<TCell> cells;
  if (!SplitDefinition(inner, def.Name, cells)) RaiseBadDefinition(line);
  size_t i = 0;
  if (i < cells.size()) def.Fields = cells[i++].text;
  if (i < cells.size()) def.DisplayName = cells[i++].text;
  // Index flags may come in any order, and unknown words are passed over without error, unlike in
  // field lines.
  for (; i < cells.size(); ++i) {
    const std::string& word = cells[i].text;
    if (word == "DESC") def.Descending = true;
    if (word == "CASE") def.CaseInsensitive = true;
    if (word == "NONMT") def.NonMaintained = true;
    if (word == "UNIQ") def.Unique = true;
  }
  return def;
}

// What a load builds before it touches the table.
class TCsvLoader {
 public:
  // The budget is fixed once from the length of the whole text. fields_ starts with the table's
  // current layout, so a file without a definition block maps its header onto the existing fields.
  TCsvLoader(const TMemTable& table, std::string_view text, TCsvVariant variant)
      : variant_(variant), lines_(text), valueBudget_(kValuesPerByte * text.size()) {
    for (const TFieldDef& def : table.FieldDefs()) fields_.AddField(def);
  }

  void Run() {
    try {
      std::string_view line;
      while (lines_.Next(line)) {
        // Version lines are skipped anywhere. A definition block counts only before the header;
        // after it, a marker line is read as a record.
        const std::string first = MarkerOf(line);
        if (first == kVersionMarker) continue;
        if (!haveHeader_ && first == kTableStart) {
          ReadDefinitionBlock();
        } else if (!haveHeader_) {
          ReadHeader(line);
        } else {
          ReadRecord(line);
        }
      }
    } catch (EMemTableError& error) {
      // The table's own refusals (a field name twice, too many fields) are
      // faults of the definition line.
      error.PlaceIfUnplaced(TReadFaultKind::BadValue, static_cast<int64_t>(lines_.LineStart()), {});
      throw;
    }
  }

  void CommitTo(TMemTable& table) {
    // Only a Store definition block replaces the fields and indexes; otherwise the table keeps its
    // layout. Either way, records are appended after any the table already holds.
    if (redefined_) {
      table.ClearFields();
      for (const TFieldDef& def : fields_.FieldDefs()) table.AddField(def);
      table.IndexDefs() = fields_.IndexDefs();
    }
    for (auto& record : records_) table.AddRecord(std::move(record));
    // Leaves the cursor on the first record.
    table.First();
  }

 private:
  void ReadDefinitionBlock() {
    std::string_view line;
    // Other variants skip the block up to the table end marker without reading it.
    if (variant_ != TCsvVariant::Store) {
      while (lines_.Next(line))
        if (MarkerOf(line) == kTableEnd) break;
      return;
    }
    // The block is built in a separate table, so a definition line that throws leaves fields_
    // unchanged.
    TMemTable fresh;
    bool inIndexes = false;
    while (lines_.Next(line)) {
      const std::string first = MarkerOf(line);
      if (first == kTableEnd) break;
      if (first == kIndexStart) {
        inIndexes = true;
      } else if (first == kIndexEnd) {
        inIndexes = false;
      } else if (inIndexes) {
        fresh.IndexDefs().push_back(ReadIndexDefinition(line));
      } else {
        fresh.AddField(ReadFieldDefinition(line));
      }
    }
    fields_ = std::move(fresh);
    redefined_ = true;
  }

  void ReadHeader(std::string_view line) {
    std::unordered_map<std::string, int> byName;
    // Headers are matched on shown names without regard to case; when two fields share a shown
    // name, emplace keeps the first.
    for (int i = 0; i < fields_.FieldCount(); ++i) byName.emplace(AnsiUpperCase(fields_.FieldDef(i).ShownName()), i);
    TCellReader reader(line);
    TCell cell;
    while (reader.Next(cell)) {
      const auto found = byName.find(AnsiUpperCase(cell.text));
      // -1 marks a header cell that names no field, and that column is skipped in every record; a
      // null header cell still takes a position, which keeps the columns aligned.
      columns_.push_back(found == byName.end() ? -1 : found->second);
    }
    haveHeader_ = true;
  }

  void ReadRecord(std::string_view line) {
    const auto fieldCount = static_cast<size_t>(fields_.FieldCount());
    // Each record costs FieldCount values whatever its line holds; with 10 fields and a budget of
    // 25, two records pass and the third throws TooLarge.
    if (fieldCount > valueBudget_)
      throw EMemTableError("CSV file holds more values than its size allows, line " + std::to_string(lines_.Number()),
                           TReadFaultKind::TooLarge);
    valueBudget_ -= fieldCount;
    std::vector<TFieldValue> record(fieldCount);
    TCellReader reader(line);
    TCell cell;
    // Cells past the header's width are ignored, and missing trailing cells leave their fields at
    // the default value.
    for (size_t column = 0; column < columns_.size() && reader.Next(cell); ++column) {
      const int field = columns_[column];
      // Null cells and unmapped columns keep the default-constructed TFieldValue.
      if (field < 0 || cell.null) continue;
      const TFieldDef& def = fields_.FieldDef(field);
      auto value = CsvCellToValue(def.DataType, cell.text, FormatsOf(variant_));
      if (!value)
        throw EMemTableError("Invalid value for field '" + def.Name + "' in CSV file, line " +
                                 std::to_string(lines_.Number()),
                             TReadFaultKind::BadValue);
      record[static_cast<size_t>(field)] = std::move(*value);
    }
    records_.push_back(std::move(record));
  }

  TCsvVariant variant_;
  TLineReader lines_;
  size_t valueBudget_;
  TMemTable fields_;  // the field layout in force; never holds records
  bool redefined_ = false;
  bool haveHeader_ = false;
  // For each header cell, the index of the field it fills, or -1.
  std::vector<int> columns_;
  // Parsed records in file order, each with one value per field of fields_.
  std::vector<std::vector<TFieldValue>> records_;
};

}  // namespace

std::string TableToCsv(const TMemTable& table, TCsvVariant variant) {
  std::string out;
  if (variant == TCsvVariant::Store) AppendDefinitionBlock(out, table);
  for (const TFieldDef& def : table.FieldDefs()) {
    // Each shown name is followed by a comma, so the line ends in a comma, which the reader drops.
    AppendQuoted(out, def.ShownName());
    out += ',';
  }
  out += kLineEnd;
  const TValueFormats formats = FormatsOf(variant);
  for (int r = 0; r < table.RecordCount(); ++r) {
    const auto& record = table.Record(r);
    for (int f = 0; f < table.FieldCount(); ++f) {
      // The cells use the variant's formats, which are the ones the loader expects for that
      // variant.
      AppendCsvCell(out, table.FieldDef(f).DataType, record[static_cast<size_t>(f)], formats);
      out += ',';
    }
    out += kLineEnd;
  }
  return out;
}

void SaveTableToCsv(const TMemTable& table, TStream& stream, TCsvVariant variant) {
  stream.WriteText(TableToCsv(table, variant));
}

void LoadTableFromCsv(TMemTable& table, std::string_view text, TCsvVariant variant) {
  // A table in edit or insert state is refused before anything is parsed.
  if (table.State() != TTableState::Browse) throw EMemTableError("Dataset in edit or insert mode");
  TCsvLoader loader(table, text, variant);
  loader.Run();
  // Run parses everything first; CommitTo runs only when Run did not throw.
  loader.CommitTo(table);
}

void LoadTableFromCsv(TMemTable& table, TStream& stream, TCsvVariant variant) {
  // The stream is read from its position to the end as one text.
  LoadTableFromCsv(table, stream.ReadRest(), variant);
}

}  // namespace sp
