// Temporaries of replacing writes that never finished. A writer killed
// between making its temporary file (".NAME.SUFFIX" beside the target NAME)
// and renaming it over the target leaves that file behind for good; nothing
// else would ever remove it.
#pragma once

#include <cstdint>
#include <string>

namespace sp {

// How much older than a new temporary an earlier one must be to count as
// abandoned: far longer than any write takes, so a writer still at work in
// another process keeps its file.
inline constexpr int64_t kAbandonedTemporaryAge = 5 * 60;  // seconds

// Removes from `folder` (a path ending in its delimiter, or empty for the
// working folder) the files named "." + `targetName` + "." followed by
// `suffixLength` letters or digits, except `ownTemporary` (a name in the
// folder), whose last change lies kAbandonedTemporaryAge or more before
// `ownTemporary`'s. Comparing with a file just made there, not with this
// machine's clock, keeps a shared folder on a server with another clock
// safe. Best effort: what cannot be listed, read or removed is left.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& targetName,
                                const std::string& ownTemporary, size_t suffixLength);

}  // namespace sp
