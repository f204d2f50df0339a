// A table kept in one file of the store form of TMemTable's CSV text
// (docs/formats/map-csv.md), shared by the processes and users of a host
// installation: the rules store "Excel.txt" and the pairings beside it.
//
// The file is trusted only when it loads whole: it must load, hold the
// table's fields with values of their kinds, end with a complete line and
// give every entry its key field. Anything else (a file cut inside its
// definition block or an entry, garbage) counts as untrusted. Of a trusted
// file only the table's own fields are kept, and the store always writes its
// own definition of them.
//
// Update holds a lock on "<name>.lock" beside the file from reading it again
// to replacing it, so writers of several processes or users never lose each
// other's entries; it waits at most 2 s for another holder and then gives
// up. An untrusted file is copied to "<name>.unreadable-<UTC
// yyyymmdd-hhnnss>[-n]<ext>" beside it before it is written over; the file
// is replaced atomically.
//
// Read and Update never raise but for allocation failures. Not thread-safe.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "datamap/memtable.h"

namespace sp {

inline constexpr std::string_view kStoreLockSuffix = ".lock";

struct TStoreField {
  std::string_view Name;
  TFieldType Type;
  int Size = 0;
};

class TStoreFile {
 public:
  // `fields` in file order; `keyField` names the one every entry must have.
  TStoreFile(std::string fileName, std::vector<TStoreField> fields, std::string_view keyField);

  enum class TState {
    Missing,    // no such file
    NotRead,    // it exists but its bytes could not be read: nothing may be written over it
    Trusted,    // it loaded whole into Table()
    Untrusted,  // it did not; Table() is as it was
  };

  const std::string& FileName() const { return fileName_; }
  // The entries as last read or written.
  const TMemTable& Table() const { return table_; }
  TState Read();

  // Under the lock: reads the file again (an untrusted one kept aside), lets
  // `change` edit the table as read and writes it. False, the file
  // untouched, when the lock was not to be had, the file could not be read
  // or kept, `change` returned false or raised an sp::Exception, or writing
  // failed.
  bool Update(const std::function<bool(TMemTable& table)>& change);

 private:
  TState ReadFile(std::string& bytes);
  bool LoadTrusted(std::string_view bytes);
  bool KeepUntrustedCopy(std::string_view bytes) const;
  void DefineFields(TMemTable& table) const;

  std::string fileName_;
  std::vector<TStoreField> fields_;
  std::string keyField_;
  TMemTable table_;
};

}  // namespace sp
