/*
 * Keeps cell values keyed by field text in an open-addressed table. Each slot holds a 32-bit hash
 * and a 1-based index into entries_, with 0 meaning empty. Keys are copied into 64 KiB blocks that
 * the entries view. The table doubles when entries exceed half the slots. Find probes at most
 * kMaxProbes slots. SeenBefore is a separate direct-mapped record of recent hashes.
 */
#include "workbook/shared_fields.h"

#include <cstring>
#include <utility>

namespace sp {

namespace {

constexpr size_t kFirstSlotCount = 1024;
constexpr size_t kKeyBlockBytes = 64 * 1024;
constexpr size_t kSeenCount = size_t{1} << 16;

uint64_t Mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * 0x9E3779B97F4A7C15u;
  return h ^ (h >> 29);
}

}  // namespace

// Eight bytes at a time: the fields are short and a byte-wise hash cost more
// than the rest of the lookup.
uint64_t TSharedFields::Hash(std::string_view key) {
  // A key whose length is not a multiple of 8 ends in a zero-padded word. For example, 11 bytes
  // give one full word and then 3 bytes, and the length is mixed in once more at the end.
  uint64_t h = 0xCBF29CE484222325u ^ key.size();
  size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, key.data() + at, 8);
    h = Mix(h, word);
  }
  uint64_t word = 0;
  std::memcpy(&word, key.data() + at, key.size() - at);
  return Mix(Mix(h, word), key.size());
}

TSharedFields::TSlot* TSharedFields::Find(std::string_view key, uint32_t hash) {
  if (slots_.empty()) slots_.resize(kFirstSlotCount);
  const size_t mask = slots_.size() - 1;
  for (size_t probe = 0, at = hash & mask; probe < kMaxProbes; ++probe, at = (at + 1) & mask) {
    TSlot& slot = slots_[at];
    // Returns the first empty or matching slot, and null when every probed slot holds another key.
    if (!slot.entry || (slot.hash == hash && entries_[slot.entry - 1].key == key)) return &slot;
  }
  return nullptr;
}

bool TSharedFields::SeenBefore(uint32_t hash) {
  if (seen_.empty()) seen_.resize(kSeenCount);
  // The high bits pick the place: the low ones already picked the slot.
  uint32_t& place = seen_[(hash >> 16) & (kSeenCount - 1)];
  // True only when the same hash was the last one stored at this place; a different hash
  // overwrites it.
  if (place == hash) return true;
  place = hash;
  return false;
}

void TSharedFields::Keep(TSlot& slot, std::string_view key, uint32_t hash, const TCellValue& cell) {
  // A key that does not fit starts a new block. Earlier blocks stay allocated, so the entries'
  // views into them remain valid.
  if (keyBlocks_.empty() || keyBlockUsed_ + key.size() > kKeyBlockBytes) {
    keyBlocks_.push_back(std::make_unique_for_overwrite<char[]>(kKeyBlockBytes));
    keyBlockUsed_ = 0;
  }
  char* bytes = keyBlocks_.back().get() + keyBlockUsed_;
  std::memcpy(bytes, key.data(), key.size());
  keyBlockUsed_ += key.size();
  entries_.push_back({std::string_view(bytes, key.size()), cell});
  // The stored index is the 1-based entry number, so 0 still marks an empty slot.
  slot = {hash, static_cast<uint32_t>(entries_.size())};
  // Grows after the slot is filled, so the slot reference is no longer used once Grow moves the
  // slots.
  if (entries_.size() * 2 > slots_.size()) Grow();
}

void TSharedFields::Grow() {
  // After the swap, slots_ is the new table at twice the size. Each old slot is reinserted by
  // linear probing with its entry index unchanged.
  std::vector<TSlot> old(slots_.size() * 2);
  std::swap(old, slots_);
  const size_t mask = slots_.size() - 1;
  for (const TSlot& slot : old) {
    if (!slot.entry) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].entry) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace sp
