#include "import/rulesstore.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "datagrid/griddata.h"
#include "datamap/csvformat.h"
#include "platform/errors.h"
#include "platform/filelock.h"
#include "platform/filesys.h"
#include "support/files.h"
#include "support/formatting.h"
#include "support/text1252.h"

namespace sp {

namespace {

constexpr std::string_view kDataField = "DATA";
constexpr std::string_view kHashField = "HASH";
constexpr int kHashSize = 50;
constexpr int kMaxCopyAttempts = 100;
constexpr int kLockPatienceMs = 2000;

void DefineStoreFields(TMemTable& table) {
  table.AddField(std::string(kDataField), TFieldType::ftBlob);
  table.AddField(std::string(kHashField), TFieldType::ftString, kHashSize);
}

bool HasField(const TMemTable& table, std::string_view name, TValueClass valueClass) {
  const int index = table.FindField(name);
  return index >= 0 && ValueClassOf(table.FieldDef(index).DataType) == valueClass;
}

// The writer ends every line with CR LF and the header and each entry with
// the record delimiter "," before it; a file whose last line lacks it was
// cut inside a line.
bool EndsWithCompleteLine(std::string_view bytes) {
  size_t end = bytes.size();
  while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n' || bytes[end - 1] == '\0')) --end;
  return end == 0 || bytes[end - 1] == ',';
}

// Loads a whole store text into `table`; false (the table as it was) for a
// text that does not load, lacks a field, is cut inside a line or has an
// entry without key.
bool LoadTrustedStore(std::string_view bytes, TMemTable& table) {
  if (!EndsWithCompleteLine(bytes)) return false;
  TMemTable loaded;
  DefineStoreFields(loaded);
  try {
    LoadTableFromCsv(loaded, bytes, TCsvVariant::Store);
  } catch (const Exception&) {
    return false;
  }
  if (!HasField(loaded, kDataField, TValueClass::Binary) || !HasField(loaded, kHashField, TValueClass::Text)) {
    return false;
  }
  const auto data = static_cast<size_t>(loaded.FindField(kDataField));
  const auto hash = static_cast<size_t>(loaded.FindField(kHashField));
  // The entries go into the store's own two fields: a definition block of
  // other display names, sizes or more fields would otherwise be written back
  // as a file that no longer reads (a header naming DATA twice, say).
  TMemTable entries;
  DefineStoreFields(entries);
  for (int record = 0; record < loaded.RecordCount(); ++record) {
    const std::vector<TFieldValue>& values = loaded.Record(record);
    if (std::holds_alternative<std::monostate>(values[hash])) return false;
    entries.AddRecord({values[data], values[hash]});
  }
  table = std::move(entries);
  return true;
}

// Drops the oldest entries down to kMaxStoreEntries in one pass: a file
// written elsewhere may hold any number, and deleting them one by one from the
// front would take quadratic time.
void KeepNewestEntries(TMemTable& table) {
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
  if (entryKey.substr(0, layoutKey.size()) != layoutKey) return false;
  const std::string_view suffix = entryKey.substr(layoutKey.size());
  if (suffix.empty()) return true;
  return suffix.size() >= 2 && suffix[0] == '-' &&
         std::all_of(suffix.begin() + 1, suffix.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TDateTime UtcNow() {
  using namespace std::chrono;
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  constexpr double kUnixEpochDay = 25569.0;  // 01.01.1970 on the 30.12.1899 scale
  return kUnixEpochDay + seconds / 86400.0;
}

}  // namespace

std::string StoreFolder(std::string_view connectPath) {
  const std::string folder = IncludeBackslash(connectPath) + std::string(kStoreFolderName);
  if (connectPath.empty() && !FolderExists(folder)) throw Exception("Das Verzeichnis kann nicht erstellt werden");
  MakeFolderPath(folder);
  if (!FolderExists(folder)) throw Exception("Das Verzeichnis kann nicht erstellt werden");
  return folder;
}

std::string StoreFileName(std::string_view connectPath) {
  return StoreFolder(connectPath) + std::string(kStoreFileName);
}

std::string StoreFilePath(std::string_view connectPath) {
  return IncludeBackslash(connectPath) + std::string(kStoreFolderName) + std::string(kStoreFileName);
}

TRulesStore::TRulesStore(std::string fileName) : fileName_(std::move(fileName)) { DefineStoreFields(table_); }

TRulesStore::TFileState TRulesStore::ReadFile(std::string& bytes) {
  bytes.clear();
  if (!FileExistsSafe(fileName_)) return TFileState::Missing;
  if (ReadWholeFile(AnsiToUtf8(fileName_), bytes) != 0) return TFileState::NotRead;
  return LoadTrustedStore(bytes, table_) ? TFileState::Trusted : TFileState::Untrusted;
}

std::optional<std::string> TRulesStore::LoadRulesForLayout(std::string_view key) {
  std::string bytes;
  if (ReadFile(bytes) != TFileState::Trusted) return std::nullopt;
  const int data = table_.FindField(kDataField);
  const int hash = table_.FindField(kHashField);
  for (int record = 0; record < table_.RecordCount(); ++record) {
    const auto& values = table_.Record(record);
    const auto* entryKey = std::get_if<std::string>(&values[static_cast<size_t>(hash)]);
    if (!entryKey || *entryKey != key) continue;
    const auto* rows = std::get_if<std::string>(&values[static_cast<size_t>(data)]);
    return rows ? *rows : std::string();
  }
  return std::nullopt;
}

bool TRulesStore::LoadRulesForLayout(std::string_view key, TDataGridData& ruleGrid) {
  const std::optional<std::string> rows = LoadRulesForLayout(key);
  if (!rows) return false;
  TMemoryStream stream(*rows);
  return ruleGrid.LoadFromStream(stream);
}

bool TRulesStore::KeepUntrustedCopy(std::string_view bytes) const {
  const std::string folder = ExtractFilePath(fileName_);
  const std::string extension = ExtractFileExt(fileName_);
  const std::string name = ExtractFileName(fileName_);
  const std::string stem = folder + name.substr(0, name.size() - extension.size()) + ".unreadable-" +
                           FormatDateTime("yyyymmdd-hhnnss", UtcNow());
  for (int attempt = 1; attempt <= kMaxCopyAttempts; ++attempt) {
    const std::string copy = stem + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + extension;
    if (FileExistsSafe(copy)) continue;
    try {
      ReplaceFileAtomically(copy, bytes);
      return true;
    } catch (const Exception&) {
      return false;
    }
  }
  return false;
}

template <typename KeyChooser>
std::optional<std::string> TRulesStore::Save(KeyChooser chooseKey, std::string_view rows) {
  // Held from reading the file to replacing it, so that no other writer's
  // entry falls between the two.
  TFileLock lock;
  if (lock.Acquire(AnsiToUtf8(fileName_) + std::string(kStoreLockSuffix), 0666, kLockPatienceMs) != 0) {
    return std::nullopt;
  }
  try {
    std::string bytes;
    const TFileState state = ReadFile(bytes);
    if (state == TFileState::NotRead) return std::nullopt;
    if (state == TFileState::Untrusted && !KeepUntrustedCopy(bytes)) return std::nullopt;

    KeepNewestEntries(table_);
    const std::string key = chooseKey(table_);
    if (table_.Locate(kHashField, key)) {
      table_.Edit();
    } else {
      table_.Append();
    }
    table_.FieldByName(kHashField).SetAsString(key);
    table_.CreateBlobStream(table_.FindField(kDataField), TBlobStreamMode::Write)->WriteText(rows);
    table_.Post();

    ReplaceFileAtomically(fileName_, TableToCsv(table_, TCsvVariant::Store));
    return key;
  } catch (const Exception&) {
    if (table_.State() != TTableState::Browse) table_.Cancel();
    return std::nullopt;
  }
}

bool TRulesStore::SaveRulesForLayout(std::string_view key, std::string_view rows) {
  return Save([key](const TMemTable&) { return std::string(key); }, rows).has_value();
}

std::optional<std::string> TRulesStore::SaveNewLayoutEntry(std::string_view layoutKey, std::string_view rows) {
  return Save(
      [layoutKey](TMemTable& table) {
        std::string key(layoutKey);
        for (int suffix = 2; table.Locate(kHashField, key); ++suffix)
          key = std::string(layoutKey) + "-" + std::to_string(suffix);
        return key;
      },
      rows);
}

std::vector<TStoreEntry> TRulesStore::EntriesOfLayout(std::string_view layoutKey) {
  std::string bytes;
  if (ReadFile(bytes) != TFileState::Trusted) return {};
  const auto data = static_cast<size_t>(table_.FindField(kDataField));
  const auto hash = static_cast<size_t>(table_.FindField(kHashField));
  std::vector<TStoreEntry> entries;
  for (int record = 0; record < table_.RecordCount(); ++record) {
    const auto& values = table_.Record(record);
    const auto* key = std::get_if<std::string>(&values[hash]);
    if (!key || !IsEntryOfLayout(*key, layoutKey)) continue;
    const auto* rows = std::get_if<std::string>(&values[data]);
    entries.push_back({*key, rows ? *rows : std::string()});
  }
  return entries;
}

bool TRulesStore::SaveRulesForLayout(std::string_view key, TDataGridData& ruleGrid) {
  TMemoryStream stream;
  if (!ruleGrid.SaveToStream(stream)) return false;
  return SaveRulesForLayout(key, stream.Bytes());
}

}  // namespace sp
