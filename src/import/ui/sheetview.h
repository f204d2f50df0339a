// The preview of one worksheet: a read-only table over the sheet's cells as
// TSheetTexts gives them, its header row showing Excel's column names and
// its header column the row numbers, both silver. The model reads a cell's
// text only when the view paints it and keeps no item per cell, so a sheet
// of any size shows at once; row heights are fixed (21), column widths 60.
//
// The corner selects the whole sheet (pointing-hand cursor). Every mouse
// release on the cells, the headers or the corner raises OnMarked.
// The texts must outlive the view. GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <optional>

#include "import/sheettexts.h"

namespace sp {

class TSheetTableModel : public QAbstractTableModel {
 public:
  TSheetTableModel(const TSheetTexts& texts, int32_t sheet, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const TSheetTexts& texts_;
  int32_t sheet_;
};

// The marked cells as 0-based sheet rows and columns, inclusive.
struct TMarkedCells {
  int Top, Bottom, Left, Right;
};

class TSheetGrid : public QTableView {
 public:
  static constexpr int kRowHeight = 21;
  static constexpr int kColumnWidth = 60;
  static constexpr int kRowNumberWidth = 30;

  TSheetGrid(const TSheetTexts& texts, int32_t sheet, QWidget* parent);

  int32_t Sheet() const { return sheet_; }
  // The rectangle around the selection (the current cell when nothing is
  // selected); nothing for a sheet without cells.
  std::optional<TMarkedCells> MarkedCells() const;
  void SelectWholeSheet();
  QAbstractButton* CornerButton() const { return corner_; }

  std::function<void(TSheetGrid& grid)> OnMarked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int32_t sheet_;
  QAbstractButton* corner_ = nullptr;
};

}  // namespace sp
