/*
 * Turns a cell value into its display text by dispatching on its kind to the matching formatter or
 * text converter.
 */
#include "workbook/celltext.h"

#include "support/formatting.h"
#include "support/text1252.h"

namespace sp {

std::string CellText(const TCellValue& value) {
  switch (value.Kind()) {
    case TValueKind::Null: return {};
    case TValueKind::Boolean: return value.AsBoolean() ? "True" : "False";
    case TValueKind::Integer: return std::to_string(value.AsInteger());
    case TValueKind::Number: return FloatToText(value.AsDouble());
    case TValueKind::DateTime: return DateTimeToText(value.AsDouble());  // shows the number outside the calendar
    case TValueKind::Text: return Utf16ToAnsi(value.AsText());
  }
  // Reached only for a kind value outside the six enumerators, which then shows as empty.
  return {};
}

}  // namespace sp
