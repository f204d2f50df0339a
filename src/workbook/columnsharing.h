// Which columns of a text file are worth looking up in TSharedFields. A
// column of prices or article numbers repeats next to nothing, and looking
// its fields up (hash, probes, the note of a first coming) cost a quarter of
// the reading. Each column is watched over windows of kWindow looked-up
// fields; after a window in which fewer than kMinRepeated fields had come
// before, the column's next kPassedBy fields are not looked up, and then it
// is watched again, so a column that starts repeating further down is
// shared from then on. Only whether a field shares its block depends on
// this, never its text. One thread uses it.
#pragma once

#include <cstdint>
#include <vector>

namespace sp {

class TColumnSharing {
 public:
  static constexpr uint32_t kWindow = 512;
  static constexpr uint32_t kMinRepeated = 2;
  static constexpr uint32_t kPassedBy = 16384;

  // Whether the next field of `column` (>= 0) is to be looked up; if so, the
  // caller tells Looked() how the lookup went.
  bool Worth(int32_t column) {
    if (static_cast<size_t>(column) >= columns_.size()) columns_.resize(static_cast<size_t>(column) + 1);
    TColumn& c = columns_[static_cast<size_t>(column)];
    if (c.passBy == 0) return true;
    --c.passBy;
    return false;
  }
  void Looked(int32_t column, bool repeated) {
    TColumn& c = columns_[static_cast<size_t>(column)];
    c.repeated += repeated;
    if (++c.looked < kWindow) return;
    if (c.repeated < kMinRepeated) c.passBy = kPassedBy;
    c.looked = c.repeated = 0;
  }

 private:
  struct TColumn {
    uint32_t looked = 0;
    uint32_t repeated = 0;
    uint32_t passBy = 0;
  };
  std::vector<TColumn> columns_;
};

}  // namespace sp
