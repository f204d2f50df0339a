// The preview of one worksheet: a read-only table over the sheet's cells as
// TSheetTexts gives them, its header row showing Excel's column names and
// its header column the row numbers, both silver. The model reads a cell's
// text only when the view paints it and keeps no item per cell, so a sheet
// of any size shows at once; row heights are fixed (21), column widths 60.
//
// The corner selects the whole sheet (pointing-hand cursor). Every mouse
// release on the cells, the headers or the corner raises OnMarked.
//
// The rules' marks (import/rulemarks.h) tint the cells each rule reads in
// the rule's colour (RuleTint) and the rule's rows with a strip of it in the
// row-number column. A painted cell looks its tint up among the rules, never
// among the rows, so a 65,000-row sheet paints as fast tinted as plain.
// The texts must outlive the view. GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <functional>
#include <optional>

#include "import/rulemarks.h"
#include "import/sheettexts.h"

namespace sp {

// The light colour of a rule's colour slot (0 <= slot < kRuleColourSlots).
QColor RuleTint(int32_t slot);

class TSheetTableModel : public QAbstractTableModel {
 public:
  TSheetTableModel(const TSheetTexts& texts, int32_t sheet, QObject* parent);

  // Replaces the marks and repaints the views.
  void SetMarks(TSheetRuleMarks marks);
  const TSheetRuleMarks& Marks() const { return marks_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const TSheetTexts& texts_;
  int32_t sheet_;
  TSheetRuleMarks marks_;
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

  void SetMarks(TSheetRuleMarks marks);
  const TSheetRuleMarks& Marks() const;
  // The tint a cell (0-based row and column) or a row's number is painted
  // with; nothing when no rule marks it.
  std::optional<QColor> CellTint(int row, int column) const;
  std::optional<QColor> RowTint(int row) const;
  // Makes the cell current and scrolls it into view; a row or column beyond
  // the sheet goes to the nearest one. Nothing for a sheet without cells.
  void ShowCell(int row, int column);

  std::function<void(TSheetGrid& grid)> OnMarked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSheetTableModel* Model() const;

  int32_t sheet_;
  QAbstractButton* corner_ = nullptr;
};

}  // namespace sp
