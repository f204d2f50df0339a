// Which columns of a text file are worth looking up in TSharedFields. A
// column of prices or article numbers repeats next to nothing, and looking
// its fields up (hash, probes, the note of a first coming) cost a quarter of
// the reading. A column is judged by the fields the table did not hold, in
// windows of kWindow of them: after a window in which fewer than
// kMinRepeated were second comings, the column's next kPassedBy fields are
// not looked up, and then it is watched again, so a column that starts
// repeating further down is shared from then on. A field the table held
// costs no bookkeeping. Only whether a field shares its block depends on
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

  // Whether the next field of `column` (>= 0) is to be looked up.
  bool Worth(int32_t column) {
    if (static_cast<size_t>(column) >= columns_.size()) [[unlikely]]
      columns_.resize(static_cast<size_t>(column) + 1);
    uint32_t& passBy = columns_[static_cast<size_t>(column)].passBy;
    if (passBy == 0) [[likely]]
      return true;
    --passBy;
    return false;
  }
  // A field of `column` was looked up and not found; `repeated` when it had
  // come before all the same (TSharedFields::Repeated).
  void Missed(int32_t column, bool repeated) {
    TColumn& c = columns_[static_cast<size_t>(column)];
    c.repeated += repeated;
    if (++c.missed < kWindow) return;
    if (c.repeated < kMinRepeated) c.passBy = kPassedBy;
    c.missed = c.repeated = 0;
  }

 private:
  struct TColumn {
    uint32_t missed = 0;
    uint32_t repeated = 0;
    uint32_t passBy = 0;
  };
  std::vector<TColumn> columns_;
};

}  // namespace sp
