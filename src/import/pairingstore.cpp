#include "import/pairingstore.h"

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

const std::string* TextOf(const std::vector<TFieldValue>& values, size_t field) {
  return std::get_if<std::string>(&values[field]);
}

bool IsPairing(const std::vector<TFieldValue>& values, std::string_view layoutKey, std::string_view text) {
  const std::string* hash = TextOf(values, kHash);
  const std::string* paired = TextOf(values, kText);
  return hash && paired && *hash == layoutKey && *paired == text;
}

// Rewrites the table with `pairing` in the place of the pairing of the same
// layout and text (dropped when `pairing` is empty), or appended. False when
// nothing changes.
bool ReplacePairing(TMemTable& table, std::string_view layoutKey, std::string_view text,
                    std::vector<TFieldValue> pairing) {
  std::vector<std::vector<TFieldValue>> records;
  records.reserve(static_cast<size_t>(table.RecordCount()) + 1);
  bool found = false;
  for (int record = 0; record < table.RecordCount(); ++record) {
    const std::vector<TFieldValue>& values = table.Record(record);
    if (!IsPairing(values, layoutKey, text)) {
      records.push_back(values);
    } else if (!found && !pairing.empty()) {
      records.push_back(pairing);
    }
    found = found || IsPairing(values, layoutKey, text);
  }
  if (!found && pairing.empty()) return false;
  if (!found) records.push_back(std::move(pairing));
  table.EmptyTable();
  for (std::vector<TFieldValue>& values : records) table.AddRecord(std::move(values));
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

TPairings TPairingStore::PairingsOfLayout(std::string_view layoutKey) {
  TPairings pairings;
  if (file_.Read() != TStoreFile::TState::Trusted) return pairings;
  const TMemTable& table = file_.Table();
  for (int record = 0; record < table.RecordCount(); ++record) {
    const std::vector<TFieldValue>& values = table.Record(record);
    const std::string* hash = TextOf(values, kHash);
    const std::string* text = TextOf(values, kText);
    const std::string* id = TextOf(values, kId);
    if (hash && text && id && *hash == layoutKey) pairings[*text] = *id;
  }
  return pairings;
}

bool TPairingStore::Pair(std::string_view layoutKey, std::string_view text, std::string_view id) {
  return file_.Update([&](TMemTable& table) {
    return ReplacePairing(table, layoutKey, text,
                          {std::string(layoutKey), std::string(text), std::string(id)});
  });
}

bool TPairingStore::Unpair(std::string_view layoutKey, std::string_view text) {
  return file_.Update([&](TMemTable& table) { return ReplacePairing(table, layoutKey, text, {}); });
}

}  // namespace sp
