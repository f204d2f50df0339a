// Test helper: where and how a reader said its input is damaged, so tests
// compare kind, offset and part instead of message texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "support/readfault.h"

namespace sp {

struct TFaultPlace {
  TReadFaultKind kind = TReadFaultKind::None;
  int64_t offset = kNoOffset;
  std::string part;
  bool operator==(const TFaultPlace&) const = default;
};

inline const char* KindName(TReadFaultKind kind) {
  switch (kind) {
    case TReadFaultKind::None: return "None";
    case TReadFaultKind::NotThisFormat: return "NotThisFormat";
    case TReadFaultKind::Truncated: return "Truncated";
    case TReadFaultKind::BadLink: return "BadLink";
    case TReadFaultKind::BadValue: return "BadValue";
    case TReadFaultKind::BadXml: return "BadXml";
    case TReadFaultKind::BadZip: return "BadZip";
    case TReadFaultKind::MissingPart: return "MissingPart";
    case TReadFaultKind::TooLarge: return "TooLarge";
    case TReadFaultKind::Encrypted: return "Encrypted";
  }
  return "?";
}

inline std::ostream& operator<<(std::ostream& out, const TFaultPlace& place) {
  return out << KindName(place.kind) << " at " << place.offset << (place.part.empty() ? "" : " in ") << place.part;
}

// The place of the fault `read` raises as an E; a test failure when it
// raises none.
template <typename E, typename Read>
TFaultPlace FaultOf(Read&& read) {
  try {
    read();
  } catch (const E& e) {
    return {e.Kind(), e.Offset(), e.Part()};
  }
  ADD_FAILURE() << "no failure";
  return {};
}

}  // namespace sp
