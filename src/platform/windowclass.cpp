/*
 * Publishes, withdraws and looks up a window number by class name through one small file per class
 * in the local pipe folder. EntryPath is the gate: an invalid name or an unusable folder yields an
 * empty path, and each public function then fails before touching the file system. Lookups read
 * the file whole, trim blanks and accept only one decimal 32-bit number.
 */
#include "platform/windowclass.h"

#include <cerrno>
#include <charconv>
#include <string>

#include "platform/filesys.h"
#include "platform/localpipe.h"

namespace sp {

namespace {

// A longer file is not ours; reading it whole is not worth the bytes.
constexpr size_t kMaxEntrySize = 64;

std::string EntryPath(std::string_view className) {
  // Names that could leave the folder or cut the path short are refused: empty, ".", "..", or
  // containing "/" or NUL.
  if (className.empty() || className == "." || className == ".." ||
      className.find('/') != std::string_view::npos || className.find('\0') != std::string_view::npos) {
    return {};
  }
  const std::string folder = LocalPipeFolder();
  if (folder.empty()) return {};
  return folder + "/" + std::string(className);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

bool PublishWindowClass(std::string_view className, int32_t window) {
  const std::string path = EntryPath(className);
  if (path.empty()) return false;
  // The trailing newline is stripped again by TrimBlanks on reading.
  return ReplaceFileContent(path, std::to_string(window) + "\n") == 0;
}

bool WithdrawWindowClass(std::string_view className) {
  const std::string path = EntryPath(className);
  if (path.empty()) return false;
  const int error = RemoveFile(path);
  // An entry that was never there counts as withdrawn.
  return error == 0 || error == ENOENT;
}

int32_t FindWindowByClass(std::string_view className) {
  const std::string path = EntryPath(className);
  if (path.empty()) return 0;
  std::string bytes;
  if (ReadWholeFile(path, bytes) != 0 || bytes.size() > kMaxEntrySize) return 0;
  const std::string_view text = TrimBlanks(bytes);
  int32_t window = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), window);
  // A partial parse fails too: "12x" stops at "x", so end falls short and the result is 0;
  // "99999999999" gives result_out_of_range.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return window;
}

}  // namespace sp
