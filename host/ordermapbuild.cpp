/*
 * Turns a parsed order file into order-map records in a fixed order: head values first, then DATA
 * built from the order lines, then INTERN from the note, then the [Keys] records. DATA, INTERN and
 * the FULLNAME values are packed when the file's CANCOMPRESS says so. Order-line field names are
 * resolved against the module's grid columns before any cell is written.
 */
#include "host/ordermapbuild.h"

#include <memory>

#include "datagrid/gridstream.h"
#include "datamap/compression.h"
#include "frame/orderlines.h"
#include "support/text1252.h"

namespace sp {

namespace {

constexpr std::string_view kFullNameKeys[] = {"ORGADRESSR_FULLNAME", "ORGADRESSL_FULLNAME"};

bool IsFullNameKey(std::string_view key) {
  for (std::string_view fullName : kFullNameKeys)
    if (key == fullName) return true;
  return false;
}

// Each call appends and posts one record, setting Ident and only the one value field chosen by
// binary.
void AddRecord(TMemTable& map, const std::string& ident, const std::string& value, bool binary) {
  map.Append();
  map.FieldByName("Ident").SetAsString(ident);
  map.FieldByName(binary ? "ValueA" : "ValueB").SetAsString(value);
  map.Post();
}

// The bytes are stored as they are unless compress is set; then the record holds the compressed
// stream's bytes instead.
void AddStream(TMemTable& map, const std::string& ident, const std::string& bytes, bool compress) {
  if (!compress) return AddRecord(map, ident, bytes, true);
  TMemoryStream source(bytes);
  TMemoryStream packed;
  CompressToStream(source, packed);
  AddRecord(map, ident, packed.Bytes(), true);
}

// The rows of [Lines] saved as the module's order-lines grid saves them.
std::string OrderLinesStream(const TOrderFile& file) {
  TDataGridData grid;
  DefineOrderLineColumns(grid);
  grid.UseSecondLine = true;
  // columns[i] holds the grid column of LineFields[i], or -2 for the second-line field, which is
  // matched case-insensitively.
  std::vector<int> columns;
  for (const std::string& field : file.LineFields) {
    if (SameText(field, kSecondField)) {
      columns.push_back(-2);
      continue;
    }
    const int column = grid.IndexOfField(field);
    if (column < 0) {
      std::string known;
      for (const std::string& name : OrderLineFieldNames()) known += (known.empty() ? "" : ", ") + name;
      throw EOrderFileError("order file line " + std::to_string(file.LinesHeaderLine) + ": unknown order-line field " +
                            field + " (known: " + known + ", " + std::string(kSecondField) + ")");
    }
    columns.push_back(column);
  }
  // At least one data row exists even with no order lines: 0 lines gives FixedRows()+1 rows, 3
  // lines gives FixedRows()+3.
  grid.SetRowCount(grid.FixedRows() + std::max<int>(1, static_cast<int>(file.Lines.size())));
  for (size_t line = 0; line < file.Lines.size(); ++line) {
    const int row = grid.FixedRows() + static_cast<int>(line);
    for (size_t cell = 0; cell < columns.size(); ++cell) grid.SetCell(columns[cell], row, file.Lines[line][cell]);
  }
  TMemoryStream stream;
  WriteGridStream(grid, stream);
  return stream.Bytes();
}

}  // namespace

bool MapCanCompress(TMemTable& map) {
  bool compress = false;
  for (map.First(); !map.Eof(); map.Next())
    if (map.FieldByName("Ident").AsString() == kCanCompressKey) compress = map.FieldByName("ValueB").AsString() == "1";
  return compress;
}

void BuildOrderMap(const TOrderFile& file, TMemTable& map) {
  // The module decides on the whole map, so both parts count.
  bool compress = false;
  // Head is scanned before Extra, so the last CANCOMPRESS record decides, as in MapCanCompress; a
  // binary record or any value other than "1" turns compression off.
  for (const auto* records : {&file.Head, &file.Extra})
    for (const TOrderRecord& record : *records)
      if (record.Ident == kCanCompressKey) compress = !record.Binary && record.Value == "1";
  for (const TOrderRecord& head : file.Head) {
    if (IsFullNameKey(head.Ident)) AddStream(map, head.Ident, head.Value, compress);
    else AddRecord(map, head.Ident, head.Value, false);
  }
  if (file.HasLines) AddStream(map, "DATA", OrderLinesStream(file), compress);
  if (file.Note) AddStream(map, "INTERN", *file.Note, compress);
  for (const TOrderRecord& extra : file.Extra) AddRecord(map, extra.Ident, extra.Value, extra.Binary);
}

}  // namespace sp
