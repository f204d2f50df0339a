// What orderhost prints when the module has ended: what a host takes over
// from the returned map (ACTION, the order lines of DATA, the note INTERN as
// plain text, every record whose key it did not put in as a head value) and
// how the run went. As text for people or as JSON for machines; both UTF-8.
// docs/formats/order-file.md shows both.
// Pure apart from moving the map's cursor; not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "datamap/memtable.h"
#include "frame/orderlines.h"
#include "host/orderfile.h"

namespace sp {

struct TReturnedRecord {
  std::string Ident;
  std::optional<std::string> ValueA;  // nullopt: null
  std::optional<std::string> ValueB;
};

struct TReturnedOrder {
  std::optional<std::string> Action;  // ValueB of the first ACTION record
  bool HasData = false;
  bool DataReadable = false;
  std::vector<TOrderLine> Lines;
  std::optional<std::string> Note;  // plain text of INTERN
  std::vector<TReturnedRecord> OtherKeys;
};

// Reads the returned map. Keys the host knows: ACTION, DATA, INTERN and the
// head keys it sent; values are decompressed when the map says CANCOMPRESS.
TReturnedOrder ReadReturnedOrder(TMemTable& map, const std::vector<TOrderRecord>& head);

struct TRunReport {
  int ExitCode = 0;
  std::string Status;                // "written", "closed", ... (see --help)
  std::string Detail;                // a sentence for people, may be empty
  std::vector<int> ModuleMessages;   // codes the module sent, in order (6068 left out)
  bool SectionChanged = false;
  std::optional<TReturnedOrder> Order;  // nothing when the map was not read
};

std::string FormatReportText(const TRunReport& report);
std::string FormatReportJson(const TRunReport& report);

}  // namespace sp
