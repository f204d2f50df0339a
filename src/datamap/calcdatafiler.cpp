/*
 * Opens the current record's "ValueA" blob, either as it is stored or inflated into a new memory
 * stream.
 */
#include "datamap/calcdatafiler.h"

#include "datamap/compression.h"

namespace sp {

std::unique_ptr<TStream> TCalcDataFiler::OpenValueA(TMemTable& table, bool decompress) {
  std::unique_ptr<TStream> blob =
      table.CreateBlobStream(table.FieldByName("ValueA").Index(), TBlobStreamMode::Read);
  if (!decompress) return blob;
  auto value = std::make_unique<TMemoryStream>();
  // The boolean result is not checked, so data that does not inflate arrives as an unchanged copy.
  DecompressToStream(*blob, *value);
  return value;
}

}  // namespace sp
