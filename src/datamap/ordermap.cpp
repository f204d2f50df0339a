#include "datamap/ordermap.h"

#include <string>

#include "datamap/csvformat.h"

namespace sp {

void DefineOrderMapFields(TMemTable& map) {
  map.AddField("Ident", TFieldType::ftString, 200);
  map.AddField("ValueA", TFieldType::ftBlob);
  map.AddField("ValueB", TFieldType::ftString, 200);
}

void ReadOrderMapImage(TMemTable& map, TStream& section, int64_t declaredSize) {
  std::string image(static_cast<size_t>(declaredSize), '\0');
  section.SetPosition(0);
  section.ReadBuffer(image.data(), declaredSize);
  LoadTableFromCsv(map, image, TCsvVariant::Map);
}

void WriteOrderMapImage(const TMemTable& map, TStream& section, int64_t declaredSize) {
  const std::string text = TableToCsv(map, TCsvVariant::Map);
  if (static_cast<int64_t>(text.size()) > declaredSize) throw EOrderMapError(kOrderMapTooLarge);
  std::string image(static_cast<size_t>(declaredSize), '\0');
  image.replace(0, text.size(), text);
  // One write of zeros and text together: a section too short to take it
  // refuses the write whole and keeps its bytes.
  section.SetPosition(0);
  section.WriteBuffer(image.data(), declaredSize);
}

}  // namespace sp
