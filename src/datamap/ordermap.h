// The order data map as host and module exchange it: the table's three
// fields and the image of the table in the shared section. Module and host
// stand-in both read and write the section through these, so the two sides
// cannot drift apart. docs/formats/shared-section.md describes the bytes.
//
// Reading copies all kOrderMapSize declared bytes from position 0 and loads
// them in the map form of the table's CSV format (csvformat.h): all or
// nothing, the records added at the end of the table. Writing serialises the
// table; an image longer than the section raises EOrderMapError "Auftragsdaten
// sind zu umfangreich" before a byte is written, otherwise the whole declared
// section is overwritten with zeros and the text written from offset 0, so
// the reader's NUL line break ends it.
//
// Errors of the stream (a section shorter than declared, a closed stream)
// propagate as the stream raises them. REQUIRES: the table is not editing.
// Not thread-safe.
#pragma once

#include <cstdint>

#include "datamap/memtable.h"
#include "platform/errors.h"
#include "platform/stream.h"

namespace sp {

inline constexpr int32_t kOrderMapSize = 1000000;
inline constexpr const char* kOrderMapTooLarge = "Auftragsdaten sind zu umfangreich";

class EOrderMapError : public Exception {
  using Exception::Exception;
};

// Ident (string 200), ValueA (blob), ValueB (string 200), in this order.
// REQUIRES: the table has no fields yet.
void DefineOrderMapFields(TMemTable& map);

// Adds the map held in the first `declaredSize` bytes of `section`.
void ReadOrderMapImage(TMemTable& map, TStream& section, int64_t declaredSize = kOrderMapSize);

// Replaces the first `declaredSize` bytes of `section` with the map's image.
void WriteOrderMapImage(const TMemTable& map, TStream& section, int64_t declaredSize = kOrderMapSize);

}  // namespace sp
