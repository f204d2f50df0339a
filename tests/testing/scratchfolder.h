// File-system helpers of the tests: a fresh folder under the system temp
// folder for one test, removed with everything in it when the object goes
// (Path() is native and ends with the platform's delimiter), and reading back
// what was written.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/filesys.h"

namespace sp {

// The file's bytes; a failed read is a test failure.
inline std::string Content(const std::string& path) {
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(path, bytes), 0) << path;
  return bytes;
}

// The names in a folder, sorted; folders get a trailing "/".
inline std::vector<std::string> Names(const std::string& folder) {
  std::vector<TFolderEntry> entries;
  EXPECT_EQ(ListFolder(folder, entries), 0) << folder;
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name + (e.isFolder ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

// The platform's path delimiter, for paths the tests expect.
#ifdef _WIN32
inline constexpr char kTestPathDelimiter = '\\';
#else
inline constexpr char kTestPathDelimiter = '/';
#endif

// `path` with every "/" as the platform's delimiter.
inline std::string NativeDelimiters(std::string path) {
  std::replace(path.begin(), path.end(), '/', kTestPathDelimiter);
  return path;
}

class TScratchFolder {
 public:
  TScratchFolder() {
    int error = 0;
    const std::string folder = MakeUniqueFolder(SystemTempFolder() + kTestPathDelimiter + "sp-test-", error);
    EXPECT_FALSE(folder.empty()) << "no scratch folder, error " << error;
    if (!folder.empty()) path_ = folder + kTestPathDelimiter;
  }
  ~TScratchFolder() {
    if (!path_.empty()) RemoveTree(path_.substr(0, path_.size() - 1));
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  // `name` may hold "/" between its parts; it becomes the platform's delimiter.
  std::string operator/(const std::string& name) const { return path_ + NativeDelimiters(name); }

 private:
  std::string path_;
};

}  // namespace sp
