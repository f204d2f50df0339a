// Feeds arbitrary bytes as the pairings file "Zuordnung.txt": reading the
// pairings of an entry never fails, and pairing one more text keeps every
// pairing that was read, untrusted files aside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "import/pairingstore.h"
#include "platform/filesys.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// One folder per process, removed at exit.
class TPairingFolder {
 public:
  TPairingFolder() {
    const sp::TPathStatus shm = sp::QueryPath("/dev/shm");
    int error = 0;
    path_ = sp::MakeUniqueFolder(
        (shm.error == 0 && shm.isFolder ? std::string("/dev/shm") : sp::SystemTempFolder()) + "/sp-fuzz-pairs-", error);
    Check(!path_.empty());
  }
  ~TPairingFolder() { sp::RemoveTree(path_); }
  std::string File() const { return path_ + "/Zuordnung.txt"; }
  void Reset(std::string_view bytes) const {
    sp::RemoveTree(path_);
    Check(sp::MakeFolder(path_) == 0);
    Check(sp::ReplaceFileContent(File(), bytes) == 0);
  }

 private:
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TPairingFolder folder;
  folder.Reset(std::string_view(reinterpret_cast<const char*>(data), size));
  sp::TPairingStore store(folder.File());
  const sp::TPairings read = store.PairingsOfEntry("L");
  Check(store.Pair("L", "fuzz text", "fuzz id"));
  sp::TPairings expected = read;
  expected["fuzz text"] = "fuzz id";
  Check(sp::TPairingStore(folder.File()).PairingsOfEntry("L") == expected);
  return 0;
}
