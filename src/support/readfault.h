// What a reader of outside data knows about where and how its input is
// damaged, carried by its exceptions beside their English text (which stays
// what the user's detail line and the German failure texts rely on).
//
// Kind says what is wrong, Offset where: the byte offset in the data the
// reader was given at which the fault was found, kNoOffset where no place in
// the data is at fault (no file, a part that is absent). Each reader's header
// says what its offsets are relative to; Part names the member of a container
// (a zip entry) the offset lies in, or the part found missing; empty where
// the reader's header says what the offset counts from. Tests compare Kind and Offset, never the
// text. Value type; no thread concerns.
#pragma once

#include <cstdint>
#include <string>

namespace sp {

enum class TReadFaultKind : uint8_t {
  None,           // no fault of the data: nothing to read, the caller's misuse
  NotThisFormat,  // the data is not of the format the reader reads
  Truncated,      // the data ends inside a structure or where one must follow
  BadLink,        // a sector number, chain, tree link or reference leads outside or loops
  BadValue,       // a field holds a value the format does not allow
  BadXml,         // an XML part is not well-formed or declares a document type
  BadZip,         // the zip container or one of its members cannot be read
  MissingPart,    // a part the data refers to is not there
  TooLarge,       // more than a workbook or table may hold
  Encrypted,      // protected with a password
};

inline constexpr int64_t kNoOffset = -1;

class TReadFault {
 public:
  explicit TReadFault(TReadFaultKind kind = TReadFaultKind::None, int64_t offset = kNoOffset, std::string part = {})
      : kind_(kind), offset_(offset), part_(std::move(part)) {}

  TReadFaultKind Kind() const noexcept { return kind_; }
  int64_t Offset() const noexcept { return offset_; }
  const std::string& Part() const noexcept { return part_; }

  // For a layer that knows the place a lower one could not (the XML stream
  // for its handlers' faults, the map CSV for its table's refusals): sets
  // offset and part unless an offset is set, and the kind where it is None.
  void PlaceIfUnplaced(TReadFaultKind kind, int64_t offset, const std::string& part) {
    if (offset_ != kNoOffset) return;
    if (kind_ == TReadFaultKind::None) kind_ = kind;
    offset_ = offset;
    part_ = part;
  }

 private:
  TReadFaultKind kind_;
  int64_t offset_;
  std::string part_;
};

}  // namespace sp
