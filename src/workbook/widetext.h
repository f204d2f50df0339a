// An immutable UTF-16 string whose copies share one block of characters, so
// that a shared string of a workbook is held once however many cells show it.
// The count of holders is atomic: copies may travel between threads, the
// characters never change.
//
// A big sheet holds a million short texts: a short text's block is cut from
// a 64 KiB chunk of the thread that makes it, which goes back to the heap
// when the last text cut from it is released (on any thread), so a short
// text costs a few bytes of bookkeeping instead of a heap block's.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace sp {

class TWideText {
 public:
  TWideText() noexcept = default;  // the empty text; holds no block
  explicit TWideText(std::u16string_view text);
  // A text made in its own block: fill(out) writes at most maxLength units
  // to `out` and returns how many it wrote. Spares the copy of a text that is
  // converted first; the block keeps room for maxLength units.
  template <typename Fill>
  static TWideText Build(size_t maxLength, Fill&& fill) {
    TWideText text;
    if (maxLength == 0) return text;
    text.rep_ = Allocate(maxLength);  // released by `text` if fill throws
    text.rep_->length = static_cast<uint32_t>(fill(reinterpret_cast<char16_t*>(text.rep_ + 1)));
    if (text.rep_->length == 0) return TWideText();
    GiveBackRoom(text.rep_, maxLength);
    return text;
  }
  TWideText(const TWideText& other) noexcept : rep_(other.rep_) { Retain(rep_); }
  TWideText(TWideText&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
  TWideText& operator=(const TWideText& other) noexcept;
  TWideText& operator=(TWideText&& other) noexcept;
  ~TWideText() { Release(rep_); }

  std::u16string_view View() const noexcept { return ViewOf(rep_); }
  size_t Length() const noexcept { return rep_ ? rep_->length : 0; }
  bool Empty() const noexcept { return Length() == 0; }
  friend bool operator==(const TWideText& a, const TWideText& b) noexcept { return a.View() == b.View(); }

 private:
  friend class TCellValue;  // keeps the block pointer in its compact payload
  struct Rep {
    std::atomic<uint32_t> holders;  // the count, and kInChunk for a block cut from a chunk
    uint32_t length;
    // the characters follow the header
  };
  static constexpr uint32_t kInChunk = uint32_t{1} << 31;
  static constexpr uint32_t kHolderCount = kInChunk - 1;
  static void Retain(Rep* rep) noexcept {
    if (rep) rep->holders.fetch_add(1, std::memory_order_relaxed);
  }
  static void Release(Rep* rep) noexcept;
  static uint32_t Holders(const Rep* rep) noexcept {
    return rep->holders.load(std::memory_order_relaxed) & kHolderCount;
  }
  // A block for `length` units, held once; raises std::length_error beyond 2^32 - 1.
  static Rep* Allocate(size_t length);
  // REQUIRES: `rep` is the block this thread allocated last, for
  // `allocated` units; it holds rep->length of them now. Returns the room
  // behind them to its chunk.
  static void GiveBackRoom(Rep* rep, size_t allocated) noexcept;
  static std::u16string_view ViewOf(const Rep* rep) noexcept;

  Rep* rep_ = nullptr;
};

}  // namespace sp
