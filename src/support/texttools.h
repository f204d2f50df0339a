// Small text and stream helpers shared by the support library, the import and
// the host link: cutting texts into parts and lines, replacing, shortening,
// copying streams, and unique numbers. Texts are Windows-1252; every function
// runs on the caller's thread and takes no locks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream.h"
#include "support/formatting.h"

namespace sp {

// Text of a list as written to a file: every line followed by CR LF.
std::string LinesToText(const std::vector<std::string>& lines);
// Calls `line(std::string_view)` for each line of a text: a line ends at CR,
// LF or CR LF (LF CR is two breaks); a last line without a break counts, a
// break at the very end adds no empty line.
template <typename LineFunction>
void ForEachLine(std::string_view text, LineFunction&& line) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    line(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    start = end;
  }
}
// The lines of a text as ForEachLine cuts them.
std::vector<std::string> TextToLines(std::string_view text);

// Cuts `text` at each exact occurrence of `separator`. Empty text or negative
// maxCount: no parts; empty separator: the whole text. With maxCount > 0 the
// last part runs to the end, separators included. Empty parts between
// separators stay; a separator at the very end adds no part. With
// fixedCount > 0 the result is cut or padded with "" to fixedCount parts.
std::vector<std::string> SplitText(std::string_view separator, std::string_view text, int maxCount = 0,
                                   int fixedCount = 0);
// Replaces every case-insensitive (Windows-1252) occurrence of `from`, left to
// right, never rescanning inserted text. An empty `from` changes nothing.
std::string ReplaceTextAll(std::string_view text, std::string_view from, std::string_view to);
// ".." + the last n + 1 characters when the text is longer than n.
std::string ShortenLeft(std::string_view text, int n);
// `text` in the guillemets the German texts quote with: «text».
std::string Guillemets(std::string_view text);
// Copies the source (whole, or from its position with fromCurrent) to the
// start of the target without truncating it, then rewinds the target (and,
// without fromCurrent, the source).
void CopyStreamData(TStream& source, TStream& target, bool fromCurrent);
// The text as a number under the process's formats; 0 when it is none.
inline double TextToFloatDef(std::string_view text) { return TextToFloatOr(text, 0.0); }
// True when the text is exactly "1" (how settings store a set flag).
bool IsOneText(std::string_view text);
// A new random GUID: 36 upper-case characters, 8-4-4-4-12, no braces.
std::string NewGuidText();
// The ELF hash of the bytes: h = h * 16 + c for each byte, the top four bits
// folded back into bits 4-7 and cleared; a number below 2^28.
int32_t ElfHash(std::string_view text);
// ElfHash of a new GUID: a non-negative number below 2^28.
int32_t NewUniqueNumber();

}  // namespace sp
