// TOrderSession: the window-free part of TCalcBasisPipeClass, the form that
// owns the order data map. It adds to the frame core the map table MapKM,
// the order head, the open section (MapStream) and the order lines, and
// runs the map's life: OpenOrderMap, ReceiveOrder (head and order lines),
// SaveOrder and WriteOrderMap, and CloseOrderMap.
//
// Failures reach the user through the view's ShowFailure with the sentences
// of DescribeFailure (frame/failuretext.h): ReadOrder for an error while
// interpreting a received map (the window is then asked to close), SaveOrder
// for an error of the write-back ("Map defekt." without a section,
// "Auftragsdaten sind zu umfangreich" above 1,000,000 bytes) as the detail.
// An error while opening a section propagates out of ReceiveOrder to the
// caller.
//
// A later order-ready message replaces the map: the new section is opened
// and read into a fresh table first; only when that succeeded do the new
// records and section take the place of the old ones (so keys are never
// found twice and a failed open keeps the earlier order). Head fields keep
// their values when the new map lacks their keys; CanCompress is reset.
//
// The session owns the order lines as grid data (the columns of
// orderlines.h); no window shows them. Owner thread only.
#pragma once

#include <memory>
#include <string>

#include "datagrid/griddata.h"
#include "datamap/memorymappedstream.h"
#include "datamap/memtable.h"
#include "frame/calcframe.h"
#include "frame/orderhead.h"
#include "frame/failuretext.h"

namespace sp {

inline constexpr const char* kMapBroken = "Map defekt.";

class TOrderSession : public TCalcFrame {
 public:
  TOrderSession(TCalcView& view, THostChannel& host);
  ~TOrderSession() override;

  // The frame's ReceiveOrder, then OpenOrderMap(the trimmed host text), then
  // the head from every record and LoadOrderLines.
  void ReceiveOrder(int32_t mode) override;

  // DATA, when the map has it, replaces the grid's rows.
  virtual void LoadOrderLines();
  // The grid's rows become the DATA value (compressed when CanCompress).
  virtual void StoreOrderLines();
  // CalcFileName, ACTION = "WRITE", the order lines, then WriteOrderMap.
  // True when the map reached the section.
  virtual bool SaveOrder();
  // Opens the existing section `name` and loads the map from it.
  virtual void OpenOrderMap(const std::string& name);

  // Serialises the map into the section. False after a message.
  bool WriteOrderMap();
  // The current record's ValueA, decompressed when CanCompress; the caller
  // owns the stream.
  std::unique_ptr<TStream> ReadValueStream();
  // Finds (or appends) the record `key` and replaces its ValueA with the
  // stream's bytes from position 0, compressed when CanCompress; posts.
  void WriteValueStream(const std::string& key, TStream& stream);
  TDataGridData& OrderLines() { return orderLines_; }
  const TDataGridData& OrderLines() const { return orderLines_; }
  // Releases the section's view and handle (errors of the release ignored).
  void CloseOrderMap();

  // The map's form never closes with OK, not even after "Übernehmen": it sets
  // ClosedWithoutOk and sends 6067 (NotifyHostDone) before the frame's close
  // step, and the host relies on that message to take the order back.
  void CloseQuery();

  TMemTable& Map() { return map_; }
  TOrderHead& Head() { return head_; }
  const TOrderHead& Head() const { return head_; }
  bool MapOpen() const { return mapStream_ != nullptr; }

 protected:
  // DescribeFailure's sentence and detail in the view's warning box.
  void ShowFailure(const std::exception& error, TFailureAction action, std::string_view fileName = {});

 private:
  void InterpretMap();
  void SaveRows(TStream& stream);
  // Finds the record `key` or appends one, in the edit state, Ident set.
  void EditRecord(const std::string& key);
  void SetTextRecord(const std::string& key, const std::string& value);

  TDataGridData orderLines_;
  TMemTable map_;
  TOrderHead head_;
  std::unique_ptr<TMemoryMappedFileStream> mapStream_;
};

}  // namespace sp
