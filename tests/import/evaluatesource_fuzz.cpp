// Evaluates hostile rule texts as a source list against a small sheet and
// checks what must hold for any text: no more items than pieces, a trimmed
// result, and no failure while evaluating.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "import/sourceitems.h"
#include "support/text1252.h"
#include "import/workbookfixture.h"

namespace {

const sp::TSheetTexts& Texts() {
  static const sp::TWorkbookFixture workbook(
      {{"Tabelle1", {{"a", "", "c"}, {"4711", "Schraube", "M8", "", "x"}, {"", "(", ")"}}}});
  return workbook.Texts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t pieces = 1;
  for (const char c : text) pieces += c == ',';
  if (sp::ParseSourceItems(text).size() > pieces) std::abort();

  sp::TImportRule rule;
  rule[sp::rcDescription1] = text;
  // Evaluating raises nothing for any text, so EvaluateSource never has to
  // fall back to its error value (which a fixed text may still spell).
  const sp::TSourceExpression expression(text, sp::TSheetHeader(Texts(), 0));
  for (const int32_t row : {-1, 0, 1, 2, 3, 4}) {
    const std::string value = sp::EvaluateSource(Texts(), 0, rule, "colbz1", row);
    if (value != expression.Evaluate(Texts(), 0, row)) std::abort();
    if (!value.empty() && (sp::IsBlank(static_cast<unsigned char>(value.front())) ||
                           sp::IsBlank(static_cast<unsigned char>(value.back())))) {
      std::abort();
    }
  }
  return 0;
}
