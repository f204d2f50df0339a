// The preview of one worksheet: a read-only table over the sheet's cells as
// TSheetTexts gives them, its header row showing Excel's column names and
// its header column the row numbers, both silver. The model reads a cell's
// text only when the view paints it and keeps no item per cell, so a sheet
// of any size shows at once; row heights are fixed (21). Texts stand where a
// spreadsheet puts them (TSheetTexts::CellAlignment: numbers and dates
// right, texts left), and a cell whose text the view cuts shows the whole
// text as its tooltip.
//
// Column widths fit the contents once, when the view is made: the texts of
// a sample of rows (the first ones and some spread over the rest, so a
// 65,000-row sheet costs as little as a short one), measured in the view's
// font, held within kMinColumnWidth..kMaxColumnWidth; columns beyond the
// first kSizedColumns keep kColumnWidth. A width the user drags stays
// (DraggedWidths); a view made anew for the same sheet takes them over
// through SetDraggedWidths.
//
// Marking is the table view's: a click marks a cell; a drag, Shift+click or
// Shift with a cursor key the range from the cell the marking started at;
// with Ctrl+Shift+End to the last used row and column, with Ctrl+Shift+Home
// to A1. The corner ("CornerButton") selects the whole sheet
// (pointing-hand cursor). Every mouse release on the cells, the headers or
// the corner, and every key that changes the marking, raises OnMarked. The
// cells' context menu ("CellMenu") holds "Als Regel übernehmen"
// (MakeRuleFromMarking) and "Ganze Tabelle markieren".
//
// The rules' marks (import/rulemarks.h) tint the cells each rule reads in
// the rule's colour (RuleTint) and the rule's rows with a strip of it in the
// row-number column. A painted cell looks its tint up among the rules, never
// among the rows, so a 65,000-row sheet paints as fast tinted as plain.
// The texts must outlive the view. GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QAction>
#include <QColor>
#include <QMenu>
#include <QTableView>
#include <functional>
#include <map>
#include <optional>

#include "import/rulemarks.h"
#include "import/sheettexts.h"

namespace sp {

// The light colour of a rule's colour slot (0 <= slot < kRuleColourSlots).
QColor RuleTint(int32_t slot);

class TSheetTableModel : public QAbstractTableModel {
 public:
  TSheetTableModel(const TSheetTexts& texts, int32_t sheet, QObject* parent);

  const TSheetTexts& Texts() const { return texts_; }
  int32_t Sheet() const { return sheet_; }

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
  bool operator==(const TMarkedCells&) const = default;
};

class TSheetGrid : public QTableView {
 public:
  static constexpr int kRowHeight = 21;
  static constexpr int kColumnWidth = 60;
  static constexpr int kMinColumnWidth = 40;
  static constexpr int kMaxColumnWidth = 300;
  static constexpr int kSizedColumns = 256;
  static constexpr int kRowNumberWidth = 30;

  TSheetGrid(const TSheetTexts& texts, int32_t sheet, QWidget* parent);

  int32_t Sheet() const { return sheet_; }
  // The rectangle around the selection (the current cell when nothing is
  // selected); nothing for a sheet without cells.
  std::optional<TMarkedCells> MarkedCells() const;
  void SelectWholeSheet();

  void SetMarks(TSheetRuleMarks marks);
  const TSheetRuleMarks& Marks() const;
  // The tint a cell (0-based row and column) or a row's number is painted
  // with; nothing when no rule marks it.
  std::optional<QColor> CellTint(int row, int column) const;
  std::optional<QColor> RowTint(int row) const;
  // Makes the cell current and scrolls it into view; a row or column beyond
  // the sheet goes to the nearest one. Nothing for a sheet without cells.
  void ShowCell(int row, int column);

  // The widths the user dragged since the view was made or given them, by
  // column: to carry them over to a view made anew for the same sheet (as
  // "Zahlen wie formatiert" does), whose SetDraggedWidths takes them as if
  // dragged there. Columns the sheet lacks are passed over.
  std::map<int, int> DraggedWidths() const { return dragged_; }
  void SetDraggedWidths(const std::map<int, int>& widths);

  // The whole text of a cell (0-based) when the view shows it cut: wider
  // than its column or over several lines; empty when it shows whole.
  QString CutText(int row, int column) const;

  // "Als Regel übernehmen": raises OnMarked, then OnMakeRule, when something
  // is marked. The cells' context menu runs it; a button may as well.
  void MakeRuleFromMarking();

  std::function<void(TSheetGrid& grid)> OnMarked;
  std::function<void(TSheetGrid& grid)> OnMakeRule;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSheetTableModel* Model() const;
  void SizeColumnsToContents();
  // What of a column's width a cell's text never has: its margins.
  int TextFrame() const;

  int32_t sheet_;
  QAbstractButton* corner_ = nullptr;  // "CornerButton", the view's own
  QMenu* cellMenu_ = nullptr;          // "CellMenu"
  QAction* makeRule_ = nullptr;
  std::map<int, int> dragged_;
  bool sizing_ = false;  // widths set here, not dragged
};

}  // namespace sp
