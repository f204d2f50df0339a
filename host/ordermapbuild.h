// The order data map of an order file, as the host order application would
// place it in the section. docs/formats/order-file.md says which record each
// part of the file becomes.
//
// Head values become ValueB records, except the two FULLNAME keys, which the
// module reads from ValueA. DATA (the order lines in the grid stream form),
// INTERN (the note) and the two FULLNAME values are compressed when the map
// says CANCOMPRESS = 1; [Keys] records go in exactly as written. Raises
// EOrderFileError (with the line) for an order-line field the order lines
// do not have. REQUIRES: `map` has the order map's fields
// (DefineOrderMapFields) and is not editing. Not thread-safe.
#pragma once

#include <string_view>

#include "datamap/memtable.h"
#include "host/orderfile.h"

namespace sp {

inline constexpr std::string_view kCanCompressKey = "CANCOMPRESS";

void BuildOrderMap(const TOrderFile& file, TMemTable& map);

// Whether the map's values are compressed: its last CANCOMPRESS record says
// "1", as the module decides it.
// Moves the cursor.
bool MapCanCompress(TMemTable& map);

}  // namespace sp
