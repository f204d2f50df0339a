// Reads hostile cell texts as quantities and prices, under both regional
// decimal separators, and checks what must hold for any text: a converted
// value reads as a number, a number's regional form is no longer than the
// text and a blank text has nothing wrong.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "import/numbertext.h"
#include "support/formatting.h"
#include "support/text1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char saved = sp::FormatSettings().DecimalSeparator;
  for (const char separator : {',', '.'}) {
    sp::FormatSettings().DecimalSeparator = separator;
    sp::TNumberColumn column;
    column.Add(text);
    column.Add("12.50");
    const sp::TNumberCheck check = sp::CheckNumber(text, column, true);
    double value = 0;
    if (!check.Converted.empty() && !sp::TextToFloat(check.Converted, value)) std::abort();
    if (check.Issues == 0 && !check.Converted.empty()) std::abort();
    if (sp::Trim(text).empty() && check.Issues != 0) std::abort();
    const sp::TNumberText number = sp::ReadNumberText(text);
    if (number.IsNumber && sp::RegionalNumberText(number).size() > text.size() + 1) std::abort();
    if (sp::NumberIssuesText(check.Issues).empty() != (check.Issues == 0)) std::abort();
  }
  sp::FormatSettings().DecimalSeparator = saved;
  return 0;
}
