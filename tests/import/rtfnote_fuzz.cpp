// Feeds arbitrary bytes, as the order's internal note, to recording a
// workbook link: whatever the note, its text is kept and the link is then in
// it as a whole word, recording it again changes nothing, and a whole
// rich-text document keeps every byte outside the added paragraph unless it
// had to be rebuilt from its text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "import/notelinks.h"
#include "support/rtftext.h"
#include "support/rtfwrite.h"

namespace {

// A rebuilt note writes every line end as CR LF.
std::string LineEndsAsLf(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result.push_back(text[i] == '\r' ? '\n' : text[i]);
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view note(reinterpret_cast<const char*>(data), size);
  sp::TInternalRootClass roots;
  roots.ServerRoot = "/srv/Daten/";
  const std::string workbook = "/srv/Daten/Kunden/Liste 1.xls";
  const std::string link = "file://[SERVER]Kunden/Liste*1.xls";

  const std::string recorded = sp::RecordWorkbookLink(roots, note, workbook);
  const std::string text = sp::RtfToText(recorded);
  if (!sp::ContainsWholeWord(text, link)) std::abort();
  if (LineEndsAsLf(text).rfind(LineEndsAsLf(sp::RtfToText(note)), 0) != 0) std::abort();
  if (sp::RecordWorkbookLink(roots, recorded, workbook) != recorded) std::abort();
  if (sp::IsRtf(recorded) != sp::IsRtf(note) && !note.empty()) std::abort();

  const size_t end = sp::RtfDocumentEnd(note);
  const bool rebuilt = recorded == sp::TextToRtf(text);
  if (end != std::string_view::npos && recorded != note && !rebuilt) {
    const std::string_view tail = note.substr(end);
    if (recorded.compare(0, end, note.substr(0, end)) != 0) std::abort();
    if (recorded.size() < end + tail.size() || recorded.compare(recorded.size() - tail.size(), tail.size(), tail) != 0) {
      std::abort();
    }
  }
  return 0;
}
