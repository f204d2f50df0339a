// Fuzz target of the number format formatter: the input is a format code,
// shown with numbers, dates and a text of every sign and size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "workbook/numberformattext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  const sp::TCellValue values[] = {
      sp::TCellValue::Number(1234.5),  sp::TCellValue::Number(-0.125),  sp::TCellValue::Number(0),
      sp::TCellValue::Number(1e300),   sp::TCellValue::Number(-1e-300), sp::TCellValue::Integer(-2147483647 - 1),
      sp::TCellValue::DateTime(45306.5625), sp::TCellValue::DateTime(2958465.99999), sp::TCellValue::DateTime(0),
      sp::TCellValue::Text(u"abc"),
  };
  for (const sp::TCellValue& value : values) (void)sp::NumberFormatText(value, code);
  return 0;
}
