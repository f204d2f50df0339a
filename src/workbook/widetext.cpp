#include "workbook/widetext.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>

namespace sp {

namespace {

// A chunk starts with the count of its live texts; every text cut from it is
// a record: the distance from the chunk's start to the text's block, then
// the block. The count starts at kBias, so that the thread cutting from a
// chunk need not count each text it cuts: it takes the bias off, less the
// texts it cut, when it leaves the chunk.
constexpr size_t kChunkBytes = 64 * 1024;
constexpr size_t kMaxRecordBytes = 1024;  // longer texts get a heap block of their own
constexpr uint32_t kBias = uint32_t{1} << 30;

struct TChunkHead {
  std::atomic<uint32_t> live;
};
constexpr size_t kFirstRecord = (sizeof(TChunkHead) + 3) / 4 * 4;

constexpr size_t RecordBytes(size_t length) {
  return (sizeof(uint32_t) + 8 + length * sizeof(char16_t) + 3) / 4 * 4;
}

void DropLive(std::byte* chunk, uint32_t count) noexcept {
  auto* head = std::launder(reinterpret_cast<TChunkHead*>(chunk));
  if (head->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
    head->~TChunkHead();
    ::operator delete(chunk);
  }
}

// The chunk this thread cuts its short texts from.
struct TChunkCursor {
  std::byte* chunk = nullptr;
  size_t used = 0;
  uint32_t cut = 0;

  ~TChunkCursor() { Leave(); }
  void Leave() noexcept {
    if (chunk) DropLive(chunk, kBias - cut);
    chunk = nullptr;
  }
  void* Cut(size_t bytes) {
    if (!chunk || used + bytes > kChunkBytes) {
      Leave();
      chunk = static_cast<std::byte*>(::operator new(kChunkBytes));
      new (chunk) TChunkHead{{kBias}};
      used = kFirstRecord;
      cut = 0;
    }
    std::byte* record = chunk + used;
    const auto offset = static_cast<uint32_t>(used);
    std::memcpy(record, &offset, sizeof offset);
    used += bytes;
    ++cut;
    return record + sizeof offset;
  }
};

thread_local TChunkCursor chunkCursor;

}  // namespace

TWideText::Rep* TWideText::Allocate(size_t length) {
  if (length > UINT32_MAX) throw std::length_error("TWideText: text too long");
  const size_t bytes = RecordBytes(length);
  if (bytes <= kMaxRecordBytes)
    return new (chunkCursor.Cut(bytes)) Rep{{1 | kInChunk}, static_cast<uint32_t>(length)};
  void* block = ::operator new(sizeof(Rep) + length * sizeof(char16_t));
  return new (block) Rep{{1}, static_cast<uint32_t>(length)};
}

void TWideText::GiveBackRoom(Rep* rep, size_t allocated) noexcept {
  if (!(rep->holders.load(std::memory_order_relaxed) & kInChunk)) return;
  TChunkCursor& cursor = chunkCursor;
  const size_t before = RecordBytes(allocated), after = RecordBytes(rep->length);
  auto* record = reinterpret_cast<std::byte*>(rep) - sizeof(uint32_t);
  if (cursor.chunk && record + before == cursor.chunk + cursor.used) cursor.used -= before - after;
}

TWideText::TWideText(std::u16string_view text) {
  if (text.empty()) return;
  rep_ = Allocate(text.size());
  std::memcpy(static_cast<void*>(rep_ + 1), text.data(), text.size() * sizeof(char16_t));
}

TWideText& TWideText::operator=(const TWideText& other) noexcept {
  Retain(other.rep_);
  Release(rep_);
  rep_ = other.rep_;
  return *this;
}

TWideText& TWideText::operator=(TWideText&& other) noexcept {
  if (this != &other) {
    Release(rep_);
    rep_ = other.rep_;
    other.rep_ = nullptr;
  }
  return *this;
}

void TWideText::Release(Rep* rep) noexcept {
  if (!rep) return;
  const uint32_t before = rep->holders.fetch_sub(1, std::memory_order_acq_rel);
  if ((before & kHolderCount) != 1) return;
  rep->~Rep();
  if (!(before & kInChunk)) return ::operator delete(rep);
  uint32_t offset;
  auto* record = reinterpret_cast<std::byte*>(rep) - sizeof offset;
  std::memcpy(&offset, record, sizeof offset);
  DropLive(record - offset, 1);
}

std::u16string_view TWideText::ViewOf(const Rep* rep) noexcept {
  if (!rep) return {};
  return {reinterpret_cast<const char16_t*>(rep + 1), rep->length};
}

}  // namespace sp
