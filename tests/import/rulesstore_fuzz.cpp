// Feeds arbitrary bytes as the rules store file "Excel.txt" to the import's
// way of reading it: the store form, then each entry's DATA as the rule
// grid's stream. Then saves the first entry's rules again (or a new entry)
// and checks that the file written holds every entry that was read, in its
// order, with only the saved one changed, and that its rows read back.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <optional>
#include <variant>
#include <vector>

#include "import/rulegrid.h"
#include "import/rulesstore.h"
#include "platform/filesys.h"
#include "platform/stream.h"
#include "support/text1252.h"

namespace {

struct TEntry {
  std::string key;
  std::string rows;
  bool operator==(const TEntry&) const = default;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

// One folder per process, removed at exit; the store file and the copies of
// untrusted files are written there.
class TStoreFolder {
 public:
  TStoreFolder() {
    // Every round writes the store atomically with a flush; on a memory file
    // system that flush costs nothing.
    const sp::TPathStatus shm = sp::QueryPath("/dev/shm");
    const bool memory = shm.error == 0 && shm.isFolder;
    std::string pattern = (memory ? std::string("/dev/shm") : sp::SystemTempFolder()) + "/sp-fuzz-store-XXXXXX";
    Check(::mkdtemp(pattern.data()) != nullptr);
    path_ = pattern + "/";
  }
  ~TStoreFolder() { sp::RemoveTree(path_.substr(0, path_.size() - 1)); }

  std::string StoreFile() const { return path_ + "Excel.txt"; }

  // Only the store file is left, written with `bytes` (no flush: nothing
  // here has to survive a crash of the machine).
  void Reset(std::string_view bytes) const {
    std::vector<sp::TFolderEntry> entries;
    sp::ListFolder(path_, entries);
    for (const sp::TFolderEntry& entry : entries) sp::RemoveFile(path_ + entry.name);
    int error = 0;
    const int fd = sp::OpenFile(StoreFile(), sp::TFileOpen::Truncate, error);
    Check(fd >= 0);
    sp::THandleStream(fd).WriteText(bytes);
  }

 private:
  std::string path_;
};

std::vector<TEntry> EntriesOf(const sp::TMemTable& table) {
  const int data = table.FindField("DATA");
  const int hash = table.FindField("HASH");
  std::vector<TEntry> entries;
  for (int record = 0; record < table.RecordCount(); ++record) {
    const auto& values = table.Record(record);
    const auto* key = std::get_if<std::string>(&values[static_cast<size_t>(hash)]);
    const auto* rows = std::get_if<std::string>(&values[static_cast<size_t>(data)]);
    Check(key != nullptr);  // a trusted store gives every entry a key
    entries.push_back({*key, rows ? *rows : std::string()});
  }
  return entries;
}

// What the import does with an entry: its rows into the rule grid, the grid
// into rules.
void ReadRules(sp::TRulesStore& store, const TEntry& entry, sp::TDataGridData& grid) {
  sp::DefineRuleGridColumns(grid);
  const std::optional<std::string> rows = store.LoadRulesForLayout(entry.key);
  Check(rows.has_value());
  store.LoadRulesForLayout(entry.key, grid);
  Check(sp::RulesFromGrid(grid).size() == static_cast<size_t>(grid.RowCount() - grid.FixedRows()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TStoreFolder folder;
  folder.Reset(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string fileName = sp::Utf8ToAnsi(folder.StoreFile());

  sp::TRulesStore store(fileName);
  store.LoadRulesForLayout("");
  std::vector<TEntry> entries = EntriesOf(store.Table());
  // The first entry's rules are saved again below.
  sp::TDataGridData grid;
  if (entries.empty()) sp::DefineRuleGridColumns(grid);
  else ReadRules(store, entries.front(), grid);
  for (size_t i = 1; i < entries.size(); ++i) {
    sp::TDataGridData entryGrid;
    ReadRules(store, entries[i], entryGrid);
  }

  // A key as the layout key gives it: the first entry's, or a new one.
  const std::string key = entries.empty() ? std::string("D41D8CD98F00B204E9800998ECF8427E") : entries.front().key;
  sp::TMemoryStream saved;
  Check(grid.SaveToStream(saved));
  Check(store.SaveRulesForLayout(key, saved.Bytes()));

  while (entries.size() > static_cast<size_t>(sp::kMaxStoreEntries)) entries.erase(entries.begin());
  size_t index = 0;
  while (index < entries.size() && entries[index].key != key) ++index;
  if (index == entries.size()) entries.push_back({key, ""});
  entries[index].rows = saved.Bytes();

  sp::TRulesStore again(fileName);
  Check(again.LoadRulesForLayout(key) == saved.Bytes());
  Check(EntriesOf(again.Table()) == entries);
  return 0;
}
