#include "import/storefile.h"

#include <chrono>
#include <utility>

#include "datamap/csvformat.h"
#include "platform/errors.h"
#include "platform/filelock.h"
#include "platform/filesys.h"
#include "support/files.h"
#include "support/formatting.h"
#include "support/text1252.h"

namespace sp {

namespace {

constexpr int kMaxCopyAttempts = 100;
constexpr int kLockPatienceMs = 2000;

// The writer ends every line with CR LF and the header and each entry with
// the record delimiter "," before it; a file whose last line lacks it was
// cut inside a line.
bool EndsWithCompleteLine(std::string_view bytes) {
  size_t end = bytes.size();
  while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n' || bytes[end - 1] == '\0')) --end;
  return end == 0 || bytes[end - 1] == ',';
}

TDateTime UtcNow() {
  using namespace std::chrono;
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  constexpr double kUnixEpochDay = 25569.0;  // 01.01.1970 on the 30.12.1899 scale
  return kUnixEpochDay + seconds / 86400.0;
}

}  // namespace

TStoreFile::TStoreFile(std::string fileName, std::vector<TStoreField> fields, std::string_view keyField)
    : fileName_(std::move(fileName)), fields_(std::move(fields)), keyField_(keyField) {
  DefineFields(table_);
}

void TStoreFile::DefineFields(TMemTable& table) const {
  for (const TStoreField& field : fields_) table.AddField(std::string(field.Name), field.Type, field.Size);
}

bool TStoreFile::LoadTrusted(std::string_view bytes) {
  if (!EndsWithCompleteLine(bytes)) return false;
  TMemTable loaded;
  DefineFields(loaded);
  try {
    LoadTableFromCsv(loaded, bytes, TCsvVariant::Store);
  } catch (const Exception&) {
    return false;
  }
  std::vector<size_t> columns;
  size_t key = 0;
  for (const TStoreField& field : fields_) {
    const int index = loaded.FindField(field.Name);
    if (index < 0 || ValueClassOf(loaded.FieldDef(index).DataType) != ValueClassOf(field.Type)) return false;
    if (field.Name == keyField_) key = columns.size();
    columns.push_back(static_cast<size_t>(index));
  }
  // The entries go into the store's own fields: a definition block of other
  // display names, sizes or more fields would otherwise be written back as a
  // file that no longer reads (a header naming a field twice, say).
  TMemTable entries;
  DefineFields(entries);
  for (int record = 0; record < loaded.RecordCount(); ++record) {
    const std::vector<TFieldValue>& values = loaded.Record(record);
    std::vector<TFieldValue> own;
    own.reserve(columns.size());
    for (const size_t column : columns) own.push_back(values[column]);
    if (std::holds_alternative<std::monostate>(own[key])) return false;
    entries.AddRecord(std::move(own));
  }
  table_ = std::move(entries);
  return true;
}

TStoreFile::TState TStoreFile::ReadFile(std::string& bytes) {
  bytes.clear();
  if (!FileExistsSafe(fileName_)) return TState::Missing;
  if (ReadWholeFile(AnsiToUtf8(fileName_), bytes) != 0) return TState::NotRead;
  return LoadTrusted(bytes) ? TState::Trusted : TState::Untrusted;
}

TStoreFile::TState TStoreFile::Read() {
  std::string bytes;
  return ReadFile(bytes);
}

bool TStoreFile::KeepUntrustedCopy(std::string_view bytes) const {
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

bool TStoreFile::Update(const std::function<bool(TMemTable& table)>& change) {
  // Held from reading the file to replacing it, so that no other writer's
  // entry falls between the two.
  TFileLock lock;
  if (lock.Acquire(AnsiToUtf8(fileName_) + std::string(kStoreLockSuffix), 0666, kLockPatienceMs) != 0) return false;
  try {
    std::string bytes;
    const TState state = ReadFile(bytes);
    if (state == TState::NotRead) return false;
    if (state == TState::Untrusted && !KeepUntrustedCopy(bytes)) return false;
    if (!change(table_)) return false;
    ReplaceFileAtomically(fileName_, TableToCsv(table_, TCsvVariant::Store));
    return true;
  } catch (const Exception&) {
    if (table_.State() != TTableState::Browse) table_.Cancel();
    return false;
  }
}

}  // namespace sp
