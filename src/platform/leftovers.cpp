/*
 * Cleans a folder of stale temporaries left by replacing writes. Names are matched by
 * IsTemporaryName, and ages are measured against the caller's own fresh temporary rather than the
 * local clock.
 */
#include "platform/leftovers.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/filesys.h"

namespace sp {

namespace {

bool IsTemporaryName(const std::string& name, const std::string& prefix, size_t suffixLength) {
  // Example: prefix ".book." with suffixLength 6 accepts ".book.a1B2c3", which has 12 characters,
  // and rejects ".book.a1-2c3" or any longer name.
  if (name.size() != prefix.size() + suffixLength || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void RemoveAbandonedTemporaries(const std::string& folder, const std::string& targetName,
                                const std::string& ownTemporary, size_t suffixLength) {
  const TPathStatus own = QueryPath(folder + ownTemporary);
  // Without the own temporary's time there is no reference, so nothing is removed.
  if (own.error != 0) return;
  std::vector<TFolderEntry> entries;
  ListFolder(folder.empty() ? std::string(".") : folder, entries);
  const std::string prefix = "." + targetName + ".";
  for (const TFolderEntry& entry : entries) {
    if (entry.isFolder || entry.name == ownTemporary || !IsTemporaryName(entry.name, prefix, suffixLength)) continue;
    const TPathStatus status = QueryPath(folder + entry.name);
    // Example: with the own file changed at 10000 s, files changed at 9700 or earlier are removed
    // and one changed at 9701 is kept.
    if (status.error == 0 && !status.isFolder && status.modifiedSeconds <= own.modifiedSeconds - kAbandonedTemporaryAge) {
      RemoveFile(folder + entry.name);
    }
  }
}

}  // namespace sp
