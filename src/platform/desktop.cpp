#include "platform/desktop.h"

#include <thread>

#include "platform/filesys.h"
#include "platform/process.h"

namespace sp {

namespace {

// A path of `name` in a folder of $PATH whose file may be executed.
std::string FindInPath(const std::string& name) {
  const std::string path = EnvironmentText("PATH");
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string folder = path.substr(start, end - start);
    if (!folder.empty()) {
      const std::string candidate = folder + "/" + name;
      const TPathStatus status = QueryPath(candidate);
      if (status.error == 0 && !status.isFolder && (status.mode & 0111) != 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

std::string DesktopProgramFor(const std::string& document) { return FindInPath(kDesktopOpener); }

bool OpenWithDesktop(const std::string& verb, const std::string& document) {
  const int pid = StartProcess(kDesktopOpener, {document});
  if (pid == 0) return false;
  // The opener is our child until it ends; waiting for it on a thread of its
  // own leaves no zombie behind.
  std::thread([pid] { WaitProcess(pid); }).detach();
  return true;
}

}  // namespace sp
