// Equal short fields of a text file share one text block, as a workbook's
// shared strings do: a supplier's file repeats units, flags and descriptions
// down its columns, and a block per field would cost more than the file.
//
// Fields are looked up by their bytes as they stand in the file, so a field
// shared before is neither converted nor copied again. A field is kept for
// sharing when it comes the second time: a column of prices or numbers
// repeats little, and keeping each of its fields would fill the table with
// keys that are never asked for again and slow every lookup. The table is
// bounded whatever the file: fields longer than kMaxSharedBytes, fields after
// the first kMaxShared kept ones, and fields whose lookup would probe more
// than kMaxProbes slots (a file crafted for collisions) get a block of their
// own. One thread uses it; the cells it hands out may be copied to outlive it,
// and a shared one may be read by other threads while the table lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "workbook/cellvalue.h"

namespace sp {

class TSharedFields {
 public:
  // The text cell of the field whose bytes are `key`: the shared one when an
  // equal key was kept, else one of make() (a TWideText), kept when the key
  // came before. The reference is valid until the next call: the caller
  // copies the cell where it stores it, and no count is taken for a cell
  // that is only passed on.
  template <typename Make>
  const TCellValue& Share(std::string_view key, Make&& make) {
    if (key.size() > kMaxSharedBytes) {
      repeated_ = false;
      return last_ = TCellValue::Text(make());
    }
    const auto hash = static_cast<uint32_t>(Hash(key));
    TSlot* slot = Find(key, hash);
    repeated_ = slot && slot->record;
    if (repeated_) return RecordAt(slot->record).cell;
    last_ = TCellValue::Text(make());
    if (slot && kept_ < kMaxShared && (repeated_ = SeenBefore(hash))) Keep(*slot, key, hash, last_);
    return last_;
  }
  // Whether the key of the last Share had come before, as far as the table
  // can tell: what tells a column worth sharing from one of distinct fields.
  bool Repeated() const { return repeated_; }

  // Whether a cell Share returned stays valid as long as the table does (a
  // shared field's), rather than until the next call.
  bool Lasts(const TCellValue& cell) const { return &cell != &last_; }

  static constexpr size_t kMaxSharedBytes = 128;
  static constexpr size_t kMaxShared = size_t{1} << 16;
  static constexpr size_t kMaxProbes = 64;

  TSharedFields() = default;
  TSharedFields(const TSharedFields&) = delete;
  TSharedFields& operator=(const TSharedFields&) = delete;
  ~TSharedFields();

 private:
  // A kept field: its cell, then its key's bytes. Records lie one after the
  // other in blocks that never move, so a lookup that finds its slot reads
  // the cell and the key from one place.
  struct TRecord {
    TCellValue cell;
    uint32_t keySize;
    std::string_view Key() const { return {reinterpret_cast<const char*>(this + 1), keySize}; }
  };
  // Eight bytes, so that the probes of a lookup stay in the cache; the
  // record is read only when the hashes agree.
  struct TSlot {
    uint32_t hash = 0;
    uint32_t record = 0;  // 1 + the record's block * kBlockBytes + its offset; 0 for a free slot
  };

  // A record and its key, rounded up so that the next record is aligned.
  static constexpr size_t RecordBytes(size_t keySize) {
    return (sizeof(TRecord) + keySize + alignof(TRecord) - 1) / alignof(TRecord) * alignof(TRecord);
  }
  static uint64_t Hash(std::string_view key);
  TRecord& RecordAt(uint32_t place) const;
  // The slot holding `key`, else the free slot where it belongs; nullptr
  // when neither is found within kMaxProbes slots.
  TSlot* Find(std::string_view key, uint32_t hash);
  // Whether a field of this hash came before; notes it for the next time.
  bool SeenBefore(uint32_t hash);
  void Keep(TSlot& slot, std::string_view key, uint32_t hash, const TCellValue& cell);
  void Grow();

  std::vector<TSlot> slots_;  // a power of two of them, at most half in use
  size_t kept_ = 0;
  // The hashes of fields that came once, each in the place its hash picks; a
  // later field of another hash takes the place over.
  std::vector<uint32_t> seen_;
  TCellValue last_;                                   // the cell of the last field not shared
  bool repeated_ = false;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;  // of TRecords
  size_t blockUsed_ = 0;
};

}  // namespace sp
