/*
 * Reads what the module left in the returned map and renders a TRunReport. ReadReturnedOrder must
 * learn CANCOMPRESS first, because DATA and INTERN are decompressed by it and MapCanCompress walks
 * every record; it then locates the known keys and collects the rest. FormatReportText and
 * FormatReportJson print the same facts, the JSON form keeping nulls where the text form prints
 * placeholders.
 */
#include "host/orderreport.h"

#include <algorithm>

#include "datagrid/gridstream.h"
#include "datamap/calcdatafiler.h"
#include "frame/orderlinestable.h"
#include "host/ordermapbuild.h"
#include "support/jsontext.h"
#include "support/rtftext.h"
#include "support/text1252.h"

namespace sp {

namespace {

// A null field becomes nullopt, so an empty value and a null one stay apart in the report.
std::optional<std::string> FieldText(TMemTable& map, const char* field) {
  TField value = map.FieldByName(field);
  if (value.IsNull()) return std::nullopt;
  return value.AsString();
}

// Copies the whole ValueA stream of the current record from its start, decompressed first when
// asked.
std::string StreamBytes(TMemTable& map, bool decompress) {
  auto stream = TCalcDataFiler::OpenValueA(map, decompress);
  std::string bytes(static_cast<size_t>(stream->Size()), '\0');
  stream->SetPosition(0);
  stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

std::string JsonOptional(const std::optional<std::string>& ansi) { return ansi ? JsonString(*ansi) : "null"; }

}  // namespace

TReturnedOrder ReadReturnedOrder(TMemTable& map, const std::vector<TOrderRecord>& head) {
  TReturnedOrder order;
  // Done before any Locate, since it moves the cursor through every record.
  const bool compress = MapCanCompress(map);
  // Locate stops at the first ACTION; a null ValueB counts as an empty action.
  if (map.Locate("Ident", "ACTION")) order.Action = FieldText(map, "ValueB").value_or("");
  if (map.Locate("Ident", "DATA")) {
    order.HasData = true;
    TMemoryStream data(StreamBytes(map, compress));
    // A DATA value that is not a readable order-lines stream leaves DataReadable false and Lines
    // empty instead of failing the report.
    try {
      order.Lines = ReadOrderLines(data);
      order.DataReadable = true;
    } catch (const EStreamError&) {
    }
  }
  if (map.Locate("Ident", "INTERN")) order.Note = RtfToText(StreamBytes(map, compress));
  for (map.First(); !map.Eof(); map.Next()) {
    const std::string ident = map.FieldByName("Ident").AsString();
    if (ident == "ACTION" || ident == "DATA" || ident == "INTERN") continue;
    // Keys the host sent as head values are left out even when the module changed them.
    if (std::any_of(head.begin(), head.end(), [&](const TOrderRecord& r) { return r.Ident == ident; })) continue;
    order.OtherKeys.push_back({ident, FieldText(map, "ValueA"), FieldText(map, "ValueB")});
  }
  return order;
}

std::string FormatReportText(const TRunReport& report) {
  std::string out = "Status: " + report.Status + " (exit " + std::to_string(report.ExitCode) + ")\n";
  if (!report.Detail.empty()) out += "  " + AnsiToUtf8(report.Detail) + "\n";
  out += "Module messages:";
  for (int code : report.ModuleMessages) out += " " + std::to_string(code);
  out += report.ModuleMessages.empty() ? " none\n" : "\n";
  // Without a read map the text ends after the module messages.
  if (!report.Order) return out;
  const TReturnedOrder& order = *report.Order;
  out += std::string("Section: ") + (report.SectionChanged ? "changed" : "unchanged") + "\n";
  out += "ACTION: " + (order.Action ? AnsiToUtf8(*order.Action) : std::string("(none)")) + "\n";
  if (!order.HasData) out += "Order lines: (no DATA)\n";
  else if (!order.DataReadable) out += "Order lines: DATA cannot be read\n";
  else out += "Order lines: " + std::to_string(order.Lines.size()) + "\n";
  out += FormatOrderLinesTable(order.Lines);
  if (order.Note) {
    out += "Note:\n";
    const std::string text = AnsiToUtf8(TrimRight(*order.Note));
    size_t start = 0;
    // Prints each note line indented, whether it ends in CR LF or LF; for example "a\r\nb" gives "
    // a" and "  b". An empty note prints only the heading, and find's npos is clamped to the size
    // so the last line ends the loop.
    while (start <= text.size() && !text.empty()) {
      const size_t end = std::min(text.find('\n', start), text.size());
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out += "  " + line + "\n";
      start = end + 1;
    }
  }
  if (!order.OtherKeys.empty()) out += "Other keys:\n";
  for (const TReturnedRecord& record : order.OtherKeys) {
    const std::string key = QuoteOrderText(record.Ident);
    // The plain line appears for a ValueB and also when both values are null, so every key shows
    // at least once; a ValueA adds a line marked [A].
    if (record.ValueB || !record.ValueA) out += "  " + key + " = " + QuoteOrderText(record.ValueB.value_or("")) + "\n";
    if (record.ValueA) out += "  " + key + "[A] = " + QuoteOrderText(*record.ValueA) + "\n";
  }
  return out;
}

std::string FormatReportJson(const TRunReport& report) {
  std::string out = "{\n  \"status\": " + JsonString(report.Status) + ",\n  \"exitCode\": " +
                    std::to_string(report.ExitCode) + ",\n  \"detail\": " + JsonString(report.Detail) +
                    ",\n  \"moduleMessages\": [";
  for (size_t i = 0; i < report.ModuleMessages.size(); ++i)
    out += (i ? ", " : "") + std::to_string(report.ModuleMessages[i]);
  out += "]";
  if (report.Order) {
    const TReturnedOrder& order = *report.Order;
    out += std::string(",\n  \"sectionChanged\": ") + (report.SectionChanged ? "true" : "false");
    out += ",\n  \"action\": " + JsonOptional(order.Action);
    out += ",\n  \"lines\": ";
    // JSON gives null both for no DATA and for unreadable DATA, while the text form tells the two
    // apart.
    if (!order.HasData || !order.DataReadable) {
      out += "null";
    } else {
      const std::vector<std::string> fields = OrderLineFieldNames();
      out += "[";
      for (size_t i = 0; i < order.Lines.size(); ++i) {
        out += i ? ",\n    {" : "\n    {";
        // Each line becomes an object keyed by the order-line field names in column order, with
        // the second-line field last.
        for (size_t col = 0; col < fields.size(); ++col)
          out += JsonString(fields[col]) + ": " + JsonString(order.Lines[i].Cells[col]) + ", ";
        out += JsonString(std::string(kSecondField)) + ": " + JsonString(order.Lines[i].SecondLine) + "}";
      }
      out += order.Lines.empty() ? "]" : "\n  ]";
    }
    out += ",\n  \"note\": " + JsonOptional(order.Note);
    out += ",\n  \"otherKeys\": [";
    for (size_t i = 0; i < order.OtherKeys.size(); ++i) {
      const TReturnedRecord& record = order.OtherKeys[i];
      out += (i ? ",\n    {" : "\n    {") + std::string("\"key\": ") + JsonString(record.Ident) +
             ", \"valueA\": " + JsonOptional(record.ValueA) + ", \"valueB\": " + JsonOptional(record.ValueB) + "}";
    }
    out += order.OtherKeys.empty() ? "]" : "\n  ]";
  }
  return out + "\n}\n";
}

}  // namespace sp
