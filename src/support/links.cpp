/*
 * Converts paths to and from a root-relative form in which a root folder is written as its
 * placeholder, and finds the file links a text holds. Each overload without a roots argument reads
 * the roots anew through LoadInternalRoots and then delegates to the overload that takes them.
 * ToPlaceholderPath turns a real path into a placeholder path or link. ResolveLink goes back the
 * other way: it tries each root in place of a placeholder, then in place of a doubled delimiter,
 * until a candidate names an existing file. ExtractFileLinks scans text for the link prefix and
 * keeps what ResolveLink can resolve.
 */
#include "support/links.h"

#include <algorithm>
#include <array>

#include "platform/errors.h"
#include "support/busyhook.h"
#include "support/files.h"
#include "support/text1252.h"
#include "support/texttools.h"

namespace sp {

namespace {

constexpr std::string_view kLinkPrefix = "file://";

std::string_view Placeholder(int rootNumber) {
  return rootNumber == kServerRoot ? kServerPlaceholder : kInternPlaceholder;
}

// ToPlaceholderPath uses this to leave an already converted path alone.
bool HoldsPlaceholderExactly(std::string_view path) {
  return path.find(kServerPlaceholder) != std::string_view::npos ||
         path.find(kInternPlaceholder) != std::string_view::npos;
}

// A path that still holds a placeholder after replacement cannot name a real file, so both the
// resolution passes and the plain-path shortcut check for one.
bool HoldsPlaceholderAnyCase(std::string_view path) {
  return FindText(path, kServerPlaceholder) != std::string_view::npos ||
         FindText(path, kInternPlaceholder) != std::string_view::npos;
}

std::string ReplaceChar(std::string text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
  return text;
}

// A path with the platform's one delimiter. Windows takes "/" as well, but
// roots and paths are compared as text, so a root written with "\\" must
// meet a link that came with "/" (the link form's own delimiter).
std::string UniformDelimiters(std::string path) {
  // On a platform whose delimiter is already "/" the path comes back unchanged.
  return PathDelimiter == '/' ? path : ReplaceChar(std::move(path), '/', PathDelimiter);
}

// ReplaceTextAll of `root` by `placeholder`, the two delimiters alike; the
// rest of the path stays as it was written.
std::string ReplaceRoot(std::string_view path, std::string_view root, std::string_view placeholder) {
  const std::string uniformPath = UniformDelimiters(std::string(path));
  const std::string uniformRoot = UniformDelimiters(std::string(root));
  std::string result;
  size_t from = 0;
  // Delimiters are swapped one character for one, so a position found in uniformPath is the same
  // position in path, and the original characters around each match are kept. On Windows, path
  // "D:/Docs/a.xls" with root "D:\Docs\" and placeholder "[SERVER]" gives "[SERVER]a.xls".
  for (size_t found; (found = FindText(uniformPath, uniformRoot, from)) != std::string_view::npos;) {
    result.append(path.substr(from, found - from));
    result.append(placeholder);
    from = found + root.size();
  }
  result.append(path.substr(from));
  return result;
}

// A candidate of the resolution passes: only a path with every placeholder
// replaced can name a file; an empty root replaces nothing.
bool TryCandidate(std::string_view text, std::string_view pattern, const std::string& root, std::string& found) {
  // Every occurrence of the pattern is replaced by the root, not only the first.
  if (root.empty() || FindText(text, pattern) == std::string_view::npos) return false;
  const std::string candidate = ReplaceTextAll(text, pattern, root);
  // A text holding both placeholders still holds one after a single root is put in, so it fails
  // this pass.
  if (HoldsPlaceholderAnyCase(candidate) || !FileExistsSafe(candidate)) return false;
  found = candidate;
  return true;
}

// Each filter entry is cut at ";", ",", blank or tab, trimmed, and loses one leading "*"; it is
// then compared with the path's extension.
bool PassesFilter(std::string_view path, std::string_view filter) {
  if (filter.empty()) return true;
  const std::string extension = ExtractFileExt(path);
  if (extension.empty()) return false;
  size_t start = 0;
  while (start < filter.size()) {
    size_t end = filter.find_first_of(";, \t", start);
    if (end == std::string_view::npos) end = filter.size();
    std::string_view entry = Trim(filter.substr(start, end - start));
    if (!entry.empty() && entry.front() == '*') entry.remove_prefix(1);
    if (SameText(entry, extension)) return true;
    // Skips the separator. After the last entry, start passes the filter's end and the loop stops.
    start = end + 1;
  }
  return false;
}

}  // namespace

void AdoptOldFile(std::string_view oldPath, std::string_view newPath, bool overwrite) {
  if (!FileExistsSafe(oldPath)) return;
  // Without overwrite, an existing new file counts as holding the data. The copy is skipped, and
  // the old file is then deleted.
  bool newHoldsFile = !overwrite && FileExistsSafe(newPath);
  if (!newHoldsFile) {
    try {
      newHoldsFile = CopyFileRetry(oldPath, newPath);
    } catch (const Exception&) {
      newHoldsFile = false;  // the old file stays for the next attempt
    }
  }
  if (newHoldsFile) DeleteFileIfExists(oldPath);
}

std::string RootsFile() {
  static constexpr std::string_view kName = "_InternalRootsSetupFile.TXT";
  const std::string target = ClientRootFolder() + "Ordavi.Network.Alias.Docs" + PathDelimiter + std::string(kName);
  // An existing roots file at the target wins over the one in the program folder.
  AdoptOldFile(ProgramFolder() + std::string(kName), target, false);
  return target;
}

void LoadInternalRoots(TInternalRootClass& roots) {
  roots.ServerRoot.clear();
  roots.InternRoot.clear();
  const std::string file = RootsFile();
  std::vector<std::string> lines;
  try {
    LoadStringsRetry(lines, file);
  } catch (const Exception&) {
    lines.clear();
  }
  // Pads to two lines so lines[0] and lines[1] exist. A missing line gives an empty root, and
  // lines past the second are dropped by the write below.
  lines.resize(std::max<size_t>(lines.size(), 2));
  roots.ServerRoot = IncludeBackslash(lines[0]);
  roots.InternRoot = IncludeBackslash(lines[1]);
  try {
    // Writes exactly two lines back, so a short or longer file ends up in the two-line form.
    SaveStringsRetry({roots.ServerRoot, roots.InternRoot}, file);
  } catch (const Exception&) {
    // The roots stay as read; the file is written on a later call.
  }
}

std::string ToPlaceholderPath(const TInternalRootClass& roots, std::string_view path, int flags, int rootNumber) {
  std::string result(path);
  const std::string& root = roots.Root(rootNumber);
  if (!HoldsPlaceholderExactly(path) && !root.empty()) {
    result = ReplaceRoot(path, root, Placeholder(rootNumber));
  }
  // Blanks become "*" so the link ends at the first blank of the surrounding text; ResolveLink and
  // ExtractFileLinks turn them back.
  if (flags & kLinkForm) result = std::string(kLinkPrefix) + ReplaceChar(std::move(result), ' ', '*');
  if (flags & kAppendCrLf) result += "\r\n";
  return result;
}

std::string ToPlaceholderPath(std::string_view path, int flags, int rootNumber) {
  TInternalRootClass roots;
  LoadInternalRoots(roots);
  return ToPlaceholderPath(roots, path, flags, rootNumber);
}

std::string ResolveLink(const TInternalRootClass& roots, std::string_view link, bool mustExist) {
  TBusyScope busy;
  // Every occurrence of the prefix is removed, not only a leading one.
  const std::string linkText = ReplaceChar(ReplaceTextAll(link, kLinkPrefix, ""), '*', ' ');
  // A URL is not a file, so with mustExist it gives empty and LinkResolves is false for it.
  if (IsUrl(linkText)) return mustExist ? std::string() : linkText;
  const std::string text = UniformDelimiters(linkText);

  std::string found;
  // A path without any placeholder that already exists is returned at once, with uniform
  // delimiters.
  if (!HoldsPlaceholderAnyCase(text) && FileExistsSafe(text)) return text;
  // The server root is tried before the intern root, and the first existing candidate wins.
  for (const int n : {kServerRoot, kInternRoot}) {
    if (TryCandidate(text, Placeholder(n), UniformDelimiters(roots.Root(n)), found)) return found;
  }
  // Second pass: each doubled delimiter is replaced by a root, again server first.
  const std::string doubled(2, PathDelimiter);
  for (const int n : {kServerRoot, kInternRoot}) {
    if (TryCandidate(text, doubled, UniformDelimiters(roots.Root(n)), found)) return found;
  }
  return {};
}

std::string ResolveLink(std::string_view link, bool mustExist) {
  TInternalRootClass roots;
  LoadInternalRoots(roots);
  return ResolveLink(roots, link, mustExist);
}

bool LinkResolves(std::string_view link) { return !ResolveLink(link, true).empty(); }

void ExtractFileLinks(const TInternalRootClass& roots, std::string_view text, std::vector<std::string>& links,
                      std::string_view extensionFilter) {
  // Line breaks become blanks, so a link also ends at the end of its line.
  std::string flat = ReplaceChar(ReplaceChar(std::string(text), '\r', ' '), '\n', ' ');
  size_t at = 0;
  while (at + kLinkPrefix.size() <= flat.size()) {
    if (!SameText(std::string_view(flat).substr(at, kLinkPrefix.size()), kLinkPrefix)) {
      ++at;
      continue;
    }
    const size_t start = at + kLinkPrefix.size();
    size_t end = start;
    while (end < flat.size() && flat[end] != ' ') ++end;
    // Scanning resumes after the link, so no prefix inside a link is read twice.
    at = end;
    const std::string starred(Trim(std::string_view(flat).substr(start, end - start)));
    const std::string cleaned(Trim(ReplaceChar(starred, '*', ' ')));
    if (cleaned.empty()) continue;
    // The cleaned text is kept, not the resolved path. A link found twice is appended twice.
    if (!ResolveLink(roots, cleaned, true).empty() && PassesFilter(cleaned, extensionFilter)) {
      links.push_back(cleaned);
    }
  }
}

void ExtractFileLinks(std::string_view text, std::vector<std::string>& links, std::string_view extensionFilter) {
  TInternalRootClass roots;
  LoadInternalRoots(roots);
  ExtractFileLinks(roots, text, links, extensionFilter);
}

bool IsUrl(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kPrefixes = {
      "http:", "https:", "ftp:", "telnet:", "gopher:", "prospero:", "nntp:", "wais:", "mailto:", "news:", "www.", "ftp."};
  for (const std::string_view prefix : kPrefixes) {
    if (text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix)) return true;
  }
  return text.find('@') != std::string_view::npos && text.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace sp
