/*
 * Keeps the text-to-article pairings of rules store entries in a TStoreFile table, one record of
 * HASH, TEXT and ID per pairing. Reads go through file_.Read and are used only when the file is
 * trusted. Each change goes through file_.Update with a callback that rebuilds the whole table in
 * memory and returns whether anything changed. Pair and Unpair change one pairing in its place,
 * while StartEntry swaps all records of one entry key for a sorted set appended at the table's
 * end.
 */
#include "import/pairingstore.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "support/files.h"

namespace sp {

namespace {

constexpr std::string_view kHashField = "HASH";
constexpr std::string_view kTextField = "TEXT";
constexpr std::string_view kIdField = "ID";
constexpr int kHashSize = 50;
constexpr int kIdSize = 50;

// The fields in file order: HASH, TEXT, ID.
constexpr size_t kHash = 0, kText = 1, kId = 2;

// Indexes without a bounds check, so every record must hold at least three values; null when the
// field's value is not a string, which the callers treat as no match.
const std::string* TextOf(const std::vector<TFieldValue>& values, size_t field) {
  return std::get_if<std::string>(&values[field]);
}

bool IsOfEntry(const std::vector<TFieldValue>& values, std::string_view entryKey) {
  const std::string* hash = TextOf(values, kHash);
  return hash && *hash == entryKey;
}

bool IsPairing(const std::vector<TFieldValue>& values, std::string_view entryKey, std::string_view text) {
  const std::string* paired = TextOf(values, kText);
  return IsOfEntry(values, entryKey) && paired && *paired == text;
}

using TRecords = std::vector<std::vector<TFieldValue>>;

void ReplaceRecords(TMemTable& table, TRecords& records) {
  // The values are moved out of `records`, which the callers do not use afterwards.
  table.EmptyTable();
  for (std::vector<TFieldValue>& values : records) table.AddRecord(std::move(values));
}

// Rewrites the table with `pairing` in the place of the pairing of the same
// entry and text (dropped when `pairing` is empty), or appended. False when
// nothing changes.
bool ReplacePairing(TMemTable& table, std::string_view entryKey, std::string_view text,
                    std::vector<TFieldValue> pairing) {
  TRecords records;
  records.reserve(static_cast<size_t>(table.RecordCount()) + 1);
  bool found = false;
  for (int record = 0; record < table.RecordCount(); ++record) {
    const std::vector<TFieldValue>& values = table.Record(record);
    if (!IsPairing(values, entryKey, text)) {
      records.push_back(values);
    } else if (!found && !pairing.empty()) {
      records.push_back(pairing);
    }
    // Set after the branch so that only the first match is replaced and later records of the same
    // entry and text are dropped: [A:x→1, B:y→2, A:x→3] with Pair(A, x, 5) becomes [A:x→5, B:y→2].
    found = found || IsPairing(values, entryKey, text);
  }
  // Unpairing a text that has no pairing leaves the table as it was.
  if (!found && pairing.empty()) return false;
  if (!found) records.push_back(std::move(pairing));
  ReplaceRecords(table, records);
  return true;
}

TRecords RecordsOfEntry(const TMemTable& table, std::string_view entryKey) {
  TRecords records;
  for (int record = 0; record < table.RecordCount(); ++record)
    if (IsOfEntry(table.Record(record), entryKey)) records.push_back(table.Record(record));
  return records;
}

// Rewrites the table with the records of `entryKey` replaced by `pairings`
// at its end; false when it holds exactly these already.
bool ReplaceEntry(TMemTable& table, std::string_view entryKey, const TRecords& pairings) {
  // The comparison is order-sensitive, which is why StartEntry sorts the records it passes.
  if (RecordsOfEntry(table, entryKey) == pairings) return false;
  TRecords records;
  records.reserve(static_cast<size_t>(table.RecordCount()) + pairings.size());
  for (int record = 0; record < table.RecordCount(); ++record)
    if (!IsOfEntry(table.Record(record), entryKey)) records.push_back(table.Record(record));
  records.insert(records.end(), pairings.begin(), pairings.end());
  ReplaceRecords(table, records);
  return true;
}

}  // namespace

std::string PairingFileName(std::string_view storeFileName) {
  return ExtractFilePath(storeFileName) + std::string(kPairingFileName);
}

TPairingStore::TPairingStore(std::string fileName)
    : file_(std::move(fileName),
            {{kHashField, TFieldType::ftString, kHashSize}, {kTextField, TFieldType::ftMemo}, {kIdField,
              TFieldType::ftString, kIdSize}},
            kHashField) {}

TPairings TPairingStore::PairingsOfEntry(std::string_view entryKey) {
  TPairings pairings;
  // A missing or untrusted file gives no pairings rather than partial ones; a record whose fields
  // are not all strings is skipped.
  if (file_.Read() != TStoreFile::TState::Trusted) return pairings;
  const TMemTable& table = file_.Table();
  for (int record = 0; record < table.RecordCount(); ++record) {
    const std::vector<TFieldValue>& values = table.Record(record);
    const std::string* hash = TextOf(values, kHash);
    const std::string* text = TextOf(values, kText);
    const std::string* id = TextOf(values, kId);
    if (hash && text && id && *hash == entryKey) pairings[*text] = *id;
  }
  return pairings;
}

bool TPairingStore::Pair(std::string_view entryKey, std::string_view text, std::string_view id) {
  return file_.Update([&](TMemTable& table) {
    return ReplacePairing(table, entryKey, text, {std::string(entryKey), std::string(text), std::string(id)});
  });
}

bool TPairingStore::Unpair(std::string_view entryKey, std::string_view text) {
  return file_.Update([&](TMemTable& table) { return ReplacePairing(table, entryKey, text, {}); });
}

bool TPairingStore::StartEntry(std::string_view entryKey, const TPairings& pairings) {
  // The map's order is unspecified; sorting by text, then ID, makes the records comparable with
  // what RecordsOfEntry returns.
  std::vector<std::pair<std::string, std::string>> sorted(pairings.begin(), pairings.end());
  std::sort(sorted.begin(), sorted.end());
  TRecords records;
  records.reserve(sorted.size());
  for (auto& [text, id] : sorted) records.push_back({std::string(entryKey), std::move(text), std::move(id)});
  // Most new entries have nothing held and nothing left: no lock, no write.
  const TStoreFile::TState state = file_.Read();
  if (state == TStoreFile::TState::Missing && records.empty()) return true;
  // A trusted file that already holds exactly these records needs no lock or write either.
  if (state == TStoreFile::TState::Trusted && RecordsOfEntry(file_.Table(), entryKey) == records) return true;
  // Set only when the callback runs and finds exactly these records in the table Update hands it,
  // so an unchanged table counts as success whatever Update returns for a callback that reports no
  // change.
  bool holdsThem = false;
  const bool written = file_.Update([&](TMemTable& table) {
    holdsThem = !ReplaceEntry(table, entryKey, records);
    return !holdsThem;
  });
  return written || holdsThem;
}

}  // namespace sp
