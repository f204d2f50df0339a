// The rules store: the rule grid of every workbook layout the user has
// imported, so that opening a workbook of a known layout brings its rules
// back. One file per host installation, "Excel.txt" in the folder
// "DazirAzaortStore/" below the host's database folder, shared by all users
// of that folder. The file is the store form of TMemTable's CSV text with the
// fields DATA (the rule grid's saved rows, a Blob) and HASH (the layout key,
// String 50); docs/formats/rules-store.md describes it.
//
// Entries keep their insertion order; updating one does not move it. Before
// an entry is written the oldest ones are deleted until at most
// kMaxStoreEntries remain, so the file holds at most one more.
//
// The file is read, trusted, locked, kept aside and replaced as a
// TStoreFile (import/storefile.h) does: an untrusted file is ignored when
// rules are loaded; saving reads the file again first, so that entries other
// processes or earlier runs wrote are kept.
//
// Several layouts with the same sheet names keep several entries: the first
// has the layout key, each further one the layout key followed by "-" and a
// number ("-2", "-3", ...), so that the key stays within HASH's 50 characters
// and a reader that knows only the layout key still finds the first entry.
//
// Load and Save never raise. Owner: the import form. Not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datamap/memtable.h"
#include "import/storefile.h"

namespace sp {

class TDataGridData;

inline constexpr int kMaxStoreEntries = 500;
inline constexpr std::string_view kStoreFolderName = "DazirAzaortStore";
inline constexpr std::string_view kStoreFileName = "Excel.txt";

// IncludeBackslash(connectPath) + "DazirAzaortStore/", the folder chain
// created. Raises Exception("Das Verzeichnis kann nicht erstellt werden")
// when it cannot be created, and for an empty connectPath unless that
// relative folder already exists (the store is never put into whatever the
// current folder happens to be).
std::string StoreFolder(std::string_view connectPath);
// StoreFolder(connectPath) + "Excel.txt"; raises as StoreFolder.
std::string StoreFileName(std::string_view connectPath);
// Where the store of `connectPath` lies, for a reader that must not create
// the folder: IncludeBackslash(connectPath) + "DazirAzaortStore/Excel.txt".
std::string StoreFilePath(std::string_view connectPath);

struct TStoreEntry {
  std::string Key;   // HASH
  std::string Rows;  // DATA
};

class TRulesStore {
 public:
  explicit TRulesStore(std::string fileName);

  const std::string& FileName() const { return file_.FileName(); }
  // The entries as last read or written.
  const TMemTable& Table() const { return file_.Table(); }

  // Reads the file into the store (an untrusted or missing file leaves the
  // store as it was) and returns the DATA of the first entry whose HASH is
  // `key` (exact); nothing when the file is missing or untrusted or holds no
  // such entry.
  std::optional<std::string> LoadRulesForLayout(std::string_view key);
  // Replaces the rule grid's rows with the stored ones; false when none are
  // stored (the grid untouched) or they do not load whole (the grid holds
  // what loaded).
  bool LoadRulesForLayout(std::string_view key, TDataGridData& ruleGrid);
  // Reads the file as LoadRulesForLayout does and returns the entries of
  // `layoutKey`: the one keyed so and those keyed with its suffixes, in file
  // order; none when the file is missing or untrusted.
  std::vector<TStoreEntry> EntriesOfLayout(std::string_view layoutKey);

  // Reads the file again, deletes the oldest entries down to
  // kMaxStoreEntries, sets the entry of `key` (in its place, or appended) to
  // `rows` and writes the file. False when the file could not be written,
  // could not be read, or was untrusted and could not be kept, or the lock
  // was not to be had; the old file is then untouched.
  bool SaveRulesForLayout(std::string_view key, std::string_view rows);
  // The rule grid's saved rows under `key`; false when they could not be
  // saved or the file not written.
  bool SaveRulesForLayout(std::string_view key, TDataGridData& ruleGrid);
  // Saves `rows` as a new entry of `layoutKey`, under the layout key when no
  // entry has it yet, else under the first free suffix, chosen after the
  // file was read again. The key used; nothing when saving failed as above.
  std::optional<std::string> SaveNewLayoutEntry(std::string_view layoutKey, std::string_view rows);

 private:
  // Reads the file again under the lock and sets the entry that `chooseKey`
  // names, given the table as read; nothing when saving failed.
  template <typename KeyChooser>
  std::optional<std::string> Save(KeyChooser chooseKey, std::string_view rows);

  TStoreFile file_;
};

}  // namespace sp
