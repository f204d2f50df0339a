/*
 * Shares one text cell among equal short fields. Share hashes the key and Find probes the slot
 * table linearly; SeenBefore notes hashes met once, and on a repeat Keep places the cell and the
 * key's bytes as a record in 64 KiB blocks that never move. Grow doubles the slot table once more
 * than half of it is in use.
 */
#include "workbook/sharedfields.h"

#include <cstring>
#include <new>
#include <utility>

namespace sp {

namespace {

constexpr size_t kFirstSlotCount = 1024;
constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kSeenCount = size_t{1} << 16;

uint64_t Mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * 0x9E3779B97F4A7C15u;
  return h ^ (h >> 29);
}

}  // namespace

// Eight bytes at a time: the fields are short and a byte-wise hash cost more
// than the rest of the lookup.
uint64_t TSharedFields::Hash(std::string_view key) {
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

TSharedFields::~TSharedFields() {
  for (const TSlot& slot : slots_)
    if (slot.record) RecordAt(slot.record).~TRecord();
}

TSharedFields::TRecord& TSharedFields::RecordAt(uint32_t place) const {
  // The stored place is one above the byte offset: place 65633 gives offset 65632, which is block
  // 1, byte 96.
  const size_t at = place - 1;
  return *std::launder(reinterpret_cast<TRecord*>(blocks_[at / kBlockBytes].get() + at % kBlockBytes));
}

TSharedFields::TSlot* TSharedFields::Find(std::string_view key, uint32_t hash) {
  if (slots_.empty()) slots_.resize(kFirstSlotCount);
  const size_t mask = slots_.size() - 1;
  for (size_t probe = 0, at = hash & mask; probe < kMaxProbes; ++probe, at = (at + 1) & mask) {
    TSlot& slot = slots_[at];
    // A free slot ends the probe: keys are never removed, so a key kept earlier cannot lie beyond
    // one.
    if (!slot.record || (slot.hash == hash && RecordAt(slot.record).Key() == key)) return &slot;
  }
  return nullptr;
}

bool TSharedFields::SeenBefore(uint32_t hash) {
  if (seen_.empty()) seen_.resize(kSeenCount);
  // The high bits pick the place: the low ones already picked the slot.
  uint32_t& place = seen_[(hash >> 16) & (kSeenCount - 1)];
  // An equal hash counts as seen even when another key left it.
  if (place == hash) return true;
  place = hash;
  return false;
}

void TSharedFields::Keep(TSlot& slot, std::string_view key, uint32_t hash, const TCellValue& cell) {
  const size_t bytes = RecordBytes(key.size());
  // A record that does not fit starts a new block; the old block's tail stays unused.
  if (blocks_.empty() || blockUsed_ + bytes > kBlockBytes) {
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockBytes));
    blockUsed_ = 0;
  }
  std::byte* at = blocks_.back().get() + blockUsed_;
  new (at) TRecord{cell, static_cast<uint32_t>(key.size())};
  std::memcpy(at + sizeof(TRecord), key.data(), key.size());
  slot = {hash, static_cast<uint32_t>(1 + (blocks_.size() - 1) * kBlockBytes + blockUsed_)};
  blockUsed_ += bytes;
  ++kept_;
  // Grow runs after the slot is written, since it replaces the vector that `slot` points into.
  if (kept_ * 2 > slots_.size()) Grow();
}

void TSharedFields::Grow() {
  std::vector<TSlot> old(slots_.size() * 2);
  std::swap(old, slots_);
  const size_t mask = slots_.size() - 1;
  for (const TSlot& slot : old) {
    if (!slot.record) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].record) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace sp
