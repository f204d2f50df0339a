// What each platform's file-system file gives the walks they share
// (filesys_shared.cpp). Internal to src/platform. Any thread.
#pragma once

#include <string>

namespace sp {

// Removes `path` unless it is a folder to descend into (`isFolder` then, and
// nothing removed). A link, also one to a folder, is removed itself.
// 0 or the errno of the failing call.
int RemoveUnlessFolder(const std::string& path, bool& isFolder);

}  // namespace sp
