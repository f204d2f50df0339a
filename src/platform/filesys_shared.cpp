/*
 * Removes a tree depth first. RemoveUnlessFolder deletes files and links at once. A folder is
 * listed, each entry is removed in the same way, and then the emptied folder is removed.
 */
#include "platform/filesys.h"

#include <vector>

#include "platform/filesyswalk.h"

// The file-system walks both platforms share.
namespace sp {

int RemoveTree(const std::string& path) {
  bool isFolder = false;
  if (const int error = RemoveUnlessFolder(path, isFolder); error != 0 || !isFolder) return error;
  std::vector<TFolderEntry> entries;
  int error = ListFolder(path, entries);
  for (const auto& entry : entries) {
    const int e = RemoveTree(path + "/" + entry.name);
    // The first error is kept, but every other entry is still tried.
    if (error == 0) error = e;
  }
  const int e = RemoveFolder(path);
  return error != 0 ? error : e;
}

}  // namespace sp
