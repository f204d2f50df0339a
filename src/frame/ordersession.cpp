/*
 * Runs the order data map through its life. OpenOrderMap reads a memory-mapped section into a
 * table, and ReceiveOrder fills the head and the order-line grid from it. SaveOrder writes records
 * back, and WriteOrderMap then serialises the table into the section. Records are addressed by
 * their Ident through EditRecord, which either edits or appends, and every write ends with Post.
 */
#include "frame/ordersession.h"

#include <utility>

#include "datamap/calcdatafiler.h"
#include "datamap/compression.h"
#include "datamap/ordermap.h"
#include "frame/orderlines.h"
#include "support/busyhook.h"
#include "support/text1252.h"

namespace sp {

namespace {

constexpr const char* kRowsNotSaved = "Order lines cannot be saved";

}  // namespace

TOrderSession::TOrderSession(TCalcView& view, THostChannel& host) : TCalcFrame(view, host) {
  DefineOrderMapFields(map_);
  DefineOrderLineColumns(orderLines_);
}

TOrderSession::~TOrderSession() { CloseOrderMap(); }

void TOrderSession::OpenOrderMap(const std::string& name) {
  // The section is opened read-write at kOrderMapSize, because WriteOrderMap later writes the map
  // back through this same stream.
  auto stream = std::make_unique<TMemoryMappedFileStream>(name, kOrderMapSize,
                                                          TMemoryMappedFileStream::fmOpenReadWrite);
  TMemTable fresh;
  DefineOrderMapFields(fresh);
  ReadOrderMapImage(fresh, *stream);
  CloseOrderMap();
  map_ = std::move(fresh);
  mapStream_ = std::move(stream);
  // MapName records the section name; no map key sets it.
  head_.MapName = name;
}

void TOrderSession::ReceiveOrder(int32_t mode) {
  TCalcFrame::ReceiveOrder(mode);
  // The host text is trimmed before use, so surrounding blanks or line breaks do not become part
  // of the section name.
  OpenOrderMap(std::string(Trim(HostTextWithBreaks())));
  TBusyScope busy;
  // Reset before interpreting, so an order without a CANCOMPRESS record has its DATA read
  // uncompressed.
  head_.CanCompress = false;
  try {
    InterpretMap();
    // A Screen of 0 leaves the window where it is; any other value picks a monitor.
    if (head_.Screen != 0) View().PlaceOnMonitor(head_.Screen);
    // Runs after InterpretMap because ReadValueStream depends on the CanCompress value taken from
    // the map.
    LoadOrderLines();
  } catch (const std::exception& error) {
    ShowFailure(error, TFailureAction::ReadOrder);
    View().PostClose();
  }
}

void TOrderSession::InterpretMap() {
  for (map_.First(); !map_.Eof(); map_.Next()) InterpretOrderRecord(map_, head_);
}

void TOrderSession::LoadOrderLines() {
  // Locate makes DATA the current record, which ReadValueStream then reads; without a DATA record
  // the grid keeps its existing rows.
  if (!map_.Locate("Ident", "DATA")) return;
  const std::unique_ptr<TStream> stream = ReadValueStream();
  // BeginUpdate is paired with EndUpdate on both exits; the catch closes the update before
  // rethrowing.
  orderLines_.BeginUpdate();
  try {
    orderLines_.LoadFromStream(*stream);
  } catch (...) {
    orderLines_.EndUpdate();
    throw;
  }
  orderLines_.EndUpdate();
}

// A grid that failed to save must not leave half its rows in the map that
// goes back to the host. What the grid says of its failure (English) becomes
// the detail under the German sentence, not a box of its own.
void TOrderSession::SaveRows(TStream& stream) {
  std::string why;
  // The grid's message handler is swapped for one that captures the text into why, and the old
  // handler is put back as soon as SaveToStream returns.
  auto shown = std::exchange(orderLines_.OnShowMessage, [&why](const std::string& text) { why = text; });
  const bool saved = orderLines_.SaveToStream(stream);
  orderLines_.OnShowMessage = std::move(shown);
  // For example, a grid reason "disk full" gives "Order lines cannot be saved: disk full"; with no
  // reason, the text ends in ": ".
  if (!saved) throw EStreamError(std::string(kRowsNotSaved) + ": " + why);
}

void TOrderSession::StoreOrderLines() {
  // With compression, the rows are first saved to memory, because WriteValueStream needs the whole
  // stream to compress it.
  if (head_.CanCompress) {
    TMemoryStream rows;
    SaveRows(rows);
    WriteValueStream("DATA", rows);
    return;
  }
  // Without compression, the rows are written straight into ValueA's blob stream.
  EditRecord("DATA");
  {
    const std::unique_ptr<TStream> value =
        map_.CreateBlobStream(map_.FieldByName("ValueA").Index(), TBlobStreamMode::Write);
    SaveRows(*value);
  }
  // Post comes after the inner block, so the blob stream has been released before the record is
  // posted.
  map_.Post();
}

bool TOrderSession::SaveOrder() {
  try {
    SetTextRecord("CalcFileName", head_.CalcFileName);
    SetTextRecord("ACTION", "WRITE");
    StoreOrderLines();
  } catch (const std::exception& error) {
    // A record left in the edit or insert state by the failed step is discarded, so the map keeps
    // no half-written record.
    if (map_.State() != TTableState::Browse) map_.Cancel();
    ShowFailure(error, TFailureAction::SaveOrder);
    return false;
  }
  // Reached only when every record was stored; WriteOrderMap shows its own failure.
  return WriteOrderMap();
}

bool TOrderSession::WriteOrderMap() {
  try {
    if (!mapStream_) throw EOrderMapError(kMapBroken);
    // The host may have given up on the order and removed the section.
    mapStream_->CheckSectionPublished();
    WriteOrderMapImage(map_, *mapStream_);
    return true;
  } catch (const std::exception& error) {
    ShowFailure(error, TFailureAction::SaveOrder);
    return false;
  }
}

std::unique_ptr<TStream> TOrderSession::ReadValueStream() {
  return TCalcDataFiler::OpenValueA(map_, head_.CanCompress);
}

void TOrderSession::WriteValueStream(const std::string& key, TStream& stream) {
  TMemoryStream packed;
  TStream* source = &stream;
  if (head_.CanCompress) {
    CompressToStream(stream, packed);
    source = &packed;
  }
  // Rewinding covers both paths: the caller's stream may sit at its end after being written, and
  // the packed stream sits at its end after compression.
  source->SetPosition(0);
  const std::string bytes = source->ReadRest();
  EditRecord(key);
  map_.FieldByName("ValueA").SetAsString(bytes);
  map_.Post();
}

void TOrderSession::CloseOrderMap() { mapStream_.reset(); }

void TOrderSession::ShowFailure(const std::exception& error, TFailureAction action, std::string_view fileName) {
  const TFailureText text = DescribeFailure(error, action, fileName);
  View().ShowFailure(text.Sentence, text.Detail);
}

void TOrderSession::CloseQuery() {
  head_.ClosedWithoutOk = true;
  NotifyHostDone();
  AnnounceClosing();
}

void TOrderSession::EditRecord(const std::string& key) {
  // Locate makes the found record current for Edit; when the key is not found, a new record is
  // appended instead.
  if (map_.Locate("Ident", key)) map_.Edit();
  else map_.Append();
  // For an edited record this rewrites the same key; for an appended one it gives the record its
  // key.
  map_.FieldByName("Ident").SetAsString(key);
}

void TOrderSession::SetTextRecord(const std::string& key, const std::string& value) {
  EditRecord(key);
  map_.FieldByName("ValueB").SetAsString(value);
  map_.Post();
}

}  // namespace sp
