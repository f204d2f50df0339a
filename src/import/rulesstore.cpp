/*
 * Keeps rule grids in a store file keyed by layout. StoreFolder, StoreFileName and StoreFilePath
 * build the paths. TRulesStore reads the file through its TStoreFile on each load. Every save goes
 * through Save, which has the file read again under Update, drops old entries, lets a chooser pick
 * the key, and then edits or appends that record. Loads search records in file order, and saves
 * give back the key only once Update reports success.
 */
#include "import/rulesstore.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "datagrid/griddata.h"
#include "platform/errors.h"
#include "support/files.h"

namespace sp {

namespace {

constexpr std::string_view kDataField = "DATA";
constexpr std::string_view kHashField = "HASH";
constexpr int kHashSize = 50;

// Drops the oldest entries down to kMaxStoreEntries in one pass: a file
// written elsewhere may hold any number, and deleting them one by one from the
// front would take quadratic time.
void KeepNewestEntries(TMemTable& table) {
  // Records are appended at the end, so the first `excess` are the oldest. For example, 503
  // records keep records 3..502, and the save that follows adds at most one more.
  const int excess = table.RecordCount() - kMaxStoreEntries;
  if (excess <= 0) return;
  std::vector<std::vector<TFieldValue>> newest;
  newest.reserve(kMaxStoreEntries);
  for (int record = excess; record < table.RecordCount(); ++record) newest.push_back(table.Record(record));
  table.EmptyTable();
  for (std::vector<TFieldValue>& values : newest) table.AddRecord(std::move(values));
}

// "KEY" itself or "KEY-n" for a number n.
bool IsEntryOfLayout(std::string_view entryKey, std::string_view layoutKey) {
  // A key shorter than the layout key yields a shorter prefix here and so fails the test.
  if (entryKey.substr(0, layoutKey.size()) != layoutKey) return false;
  const std::string_view suffix = entryKey.substr(layoutKey.size());
  if (suffix.empty()) return true;
  // The suffix needs a '-' and at least one digit: K-2 and K-17 belong to K, while K-, K-2a and KX
  // do not.
  return suffix.size() >= 2 && suffix[0] == '-' &&
         std::all_of(suffix.begin() + 1, suffix.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string StoreFolder(std::string_view connectPath) {
  const std::string folder = IncludeBackslash(connectPath) + std::string(kStoreFolderName) + PathDelimiter;
  // For an empty path the folder would be relative to the current folder, so it is only accepted
  // when it already exists, and it is never created there.
  if (connectPath.empty() && !FolderExists(folder)) throw Exception("Das Verzeichnis kann nicht erstellt werden");
  MakeFolderPath(folder);
  // Whether the folder could be made is judged by checking that it exists now.
  if (!FolderExists(folder)) throw Exception("Das Verzeichnis kann nicht erstellt werden");
  return folder;
}

std::string StoreFileName(std::string_view connectPath) {
  return StoreFolder(connectPath) + std::string(kStoreFileName);
}

std::string StoreFilePath(std::string_view connectPath) {
  // Gives the same path as StoreFileName, but never touches the disk.
  return IncludeBackslash(connectPath) + std::string(kStoreFolderName) + PathDelimiter + std::string(kStoreFileName);
}

// HASH is named as the table's key field.
TRulesStore::TRulesStore(std::string fileName)
    : file_(std::move(fileName), {{kDataField, TFieldType::ftBlob}, {kHashField, TFieldType::ftString, kHashSize}},
            kHashField) {}

std::optional<std::string> TRulesStore::LoadRulesForLayout(std::string_view key) {
  // A file that is not read as trusted loads nothing.
  if (file_.Read() != TStoreFile::TState::Trusted) return std::nullopt;
  const TMemTable& table = file_.Table();
  const int data = table.FindField(kDataField);
  const int hash = table.FindField(kHashField);
  for (int record = 0; record < table.RecordCount(); ++record) {
    const auto& values = table.Record(record);
    const auto* entryKey = std::get_if<std::string>(&values[static_cast<size_t>(hash)]);
    if (!entryKey || *entryKey != key) continue;
    const auto* rows = std::get_if<std::string>(&values[static_cast<size_t>(data)]);
    // An entry whose DATA is not a string loads as empty text, and it still counts as found.
    return rows ? *rows : std::string();
  }
  return std::nullopt;
}

bool TRulesStore::LoadRulesForLayout(std::string_view key, TDataGridData& ruleGrid) {
  const std::optional<std::string> rows = LoadRulesForLayout(key);
  if (!rows) return false;
  TMemoryStream stream(*rows);
  // The grid is touched only when an entry was found.
  return ruleGrid.LoadFromStream(stream);
}

template <typename KeyChooser>
std::optional<std::string> TRulesStore::Save(KeyChooser chooseKey, std::string_view rows) {
  std::string key;
  const bool saved = file_.Update([&](TMemTable& table) {
    // Old entries are dropped before the key is chosen, so the chooser sees the table as it will
    // be written.
    KeepNewestEntries(table);
    key = chooseKey(table);
    // Locate also moves to the found record, so Edit changes that entry in place. A new key is
    // appended at the end, where KeepNewestEntries later counts it among the newest.
    if (table.Locate(kHashField, key)) {
      table.Edit();
    } else {
      table.Append();
    }
    table.FieldByName(kHashField).SetAsString(key);
    table.CreateBlobStream(table.FindField(kDataField), TBlobStreamMode::Write)->WriteText(rows);
    table.Post();
    // The lambda reports success to Update, and `key` is returned only when Update reports the
    // save done.
    return true;
  });
  if (!saved) return std::nullopt;
  return key;
}

bool TRulesStore::SaveRulesForLayout(std::string_view key, std::string_view rows) {
  return Save([key](const TMemTable&) { return std::string(key); }, rows).has_value();
}

std::optional<std::string> TRulesStore::SaveNewLayoutEntry(std::string_view layoutKey, std::string_view rows) {
  return Save(
      [layoutKey](TMemTable& table) {
        std::string key(layoutKey);
        // Tries the layout key, then -2, -3 and so on until one is free. For example, with K and
        // K-2 stored, the new entry gets K-3; a gap, such as a missing K-2, is filled first.
        for (int suffix = 2; table.Locate(kHashField, key); ++suffix)
          key = std::string(layoutKey) + "-" + std::to_string(suffix);
        return key;
      },
      rows);
}

std::vector<TStoreEntry> TRulesStore::EntriesOfLayout(std::string_view layoutKey) {
  if (file_.Read() != TStoreFile::TState::Trusted) return {};
  const TMemTable& table = file_.Table();
  const auto data = static_cast<size_t>(table.FindField(kDataField));
  const auto hash = static_cast<size_t>(table.FindField(kHashField));
  std::vector<TStoreEntry> entries;
  for (int record = 0; record < table.RecordCount(); ++record) {
    const auto& values = table.Record(record);
    const auto* key = std::get_if<std::string>(&values[hash]);
    // Keys that are not strings, and keys of other layouts, are skipped.
    if (!key || !IsEntryOfLayout(*key, layoutKey)) continue;
    const auto* rows = std::get_if<std::string>(&values[data]);
    entries.push_back({*key, rows ? *rows : std::string()});
  }
  return entries;
}

bool TRulesStore::SaveRulesForLayout(std::string_view key, TDataGridData& ruleGrid) {
  TMemoryStream stream;
  // The grid is saved into memory first, so a grid that fails to save writes nothing to the file.
  if (!ruleGrid.SaveToStream(stream)) return false;
  return SaveRulesForLayout(key, stream.Bytes());
}

}  // namespace sp
