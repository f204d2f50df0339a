/*
 * Shows one sheet of an opened workbook as a read-only table with letter columns and numbered
 * rows, and tints the cells and row numbers the rules read. TSheetTableModel answers the view from
 * the TSheetTexts and sheet index it was given. It also holds the current TSheetRuleMarks, which
 * SetMarks replaces and repaints, and TRowNumberHeader draws a strip for each rule row from the
 * same marks. TSheetGrid sizes its columns from a sample of rows and records the widths the user
 * drags so they can be applied again. It reports its marking through OnMarked after mouse
 * releases, after key presses that change it, from the corner button and from the context menu,
 * and OnMakeRule follows OnMarked when a range becomes a rule.
 */
#include "import/ui/sheetview.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <array>

#include "datagrid/ui/qtlook.h"
#include "support/text1252.h"
#include "support/ui/qtext.h"
#include "workbook/cellreference.h"

namespace sp {

namespace {

// Indexed by a rule's colour slot modulo the table's size, so slot kRuleColourSlots gets the same
// tint as slot 0.
constexpr std::array<QRgb, kRuleColourSlots> kRuleTints = {0xFFF2A8, 0xC8F0C8, 0xC8DCFF, 0xFFD2D2,
                                                           0xE6D2FF, 0xFFE0B8, 0xC8F0F0, 0xE8E8C0};
// Width in pixels of the coloured strip at the left edge of a row number.
constexpr int kRowStripWidth = 6;
// Column widths are measured on the first kHeadRows rows and kSpreadRows
// more spread evenly over the rest of the sheet.
constexpr int kHeadRows = 40;
constexpr int kSpreadRows = 60;
// Each column keeps this many of its longest distinct texts among the sampled rows.
constexpr size_t kMeasuredPerColumn = 4;

// The width of the widest line of a text.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
  int width = 0;
  // A multi-line cell is as wide as its widest line, not as its whole text with the breaks.
  for (const QStringView line : QStringView(text).split(u'\n')) {
    width = std::max(width, metrics.horizontalAdvance(line.toString()));
  }
  return width;
}

std::optional<QColor> TintOf(const TRuleMark* mark) {
  if (!mark) return std::nullopt;
  return RuleTint(mark->ColourSlot);
}

// The row numbers, with a strip in the colour of the first rule whose rows
// hold the row. The silver of the style sheet stays; the strip goes on top.
class TRowNumberHeader : public QHeaderView {
 public:
  explicit TRowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

 protected:
  // The base painting comes first, so the strip lies on top of the header background instead of
  // under it.
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    // dynamic_cast gives null for any other model, and such a header shows plain row numbers.
    const auto* sheet = dynamic_cast<const TSheetTableModel*>(model());
    if (!sheet) return;
    if (const std::optional<QColor> tint = TintOf(sheet->Marks().AtRow(logicalIndex))) {
      painter->fillRect(QRect(rect.left(), rect.top(), kRowStripWidth, rect.height()), *tint);
    }
  }
};

}  // namespace

// The modulo lets any slot number pick a tint, so slot kRuleColourSlots + 2 gets the same tint as
// slot 2.
QColor RuleTint(int32_t slot) { return QColor(kRuleTints[static_cast<size_t>(slot) % kRuleTints.size()]); }

// ---- TSheetTableModel --------------------------------------------------------

TSheetTableModel::TSheetTableModel(const TSheetTexts& texts, int32_t sheet, QObject* parent)
    : QAbstractTableModel(parent), texts_(texts), sheet_(sheet) {}

int TSheetTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : texts_.RowCount(sheet_);
}

int TSheetTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : texts_.ColCount(sheet_);
}

QVariant TSheetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Text and alignment come from the workbook's cells. QtAlignmentOf turns the cell's alignment
  // into Qt's flags.
  if (role == Qt::DisplayRole) return ToQString(texts_.CellText(sheet_, index.column(), index.row()));
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(QtAlignmentOf(texts_.CellAlignment(sheet_, index.column(), index.row())));
  }
  if (role == Qt::BackgroundRole) {
    // A cell no rule reads has no background entry, which leaves the view's default.
    if (const std::optional<QColor> tint = TintOf(marks_.AtCell(index.row(), index.column()))) return *tint;
  }
  return {};
}

void TSheetTableModel::SetMarks(TSheetRuleMarks marks) {
  marks_ = std::move(marks);
  // An empty sheet has no valid corner index, so dataChanged is sent only when both counts are
  // positive.
  if (rowCount() > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
  }
  // The row header repaints as well, since its strips come from the same marks.
  emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
}

QVariant TSheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // Columns are titled with the workbook's letters from ExcelColumnName, and rows count from 1.
  if (orientation == Qt::Horizontal) return ToQString(ExcelColumnName(section));
  return section + 1;
}

Qt::ItemFlags TSheetTableModel::flags(const QModelIndex& index) const {
  // Cells can be selected for marking but never edited.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- TSheetGrid --------------------------------------------------------------

TSheetGrid::TSheetGrid(const TSheetTexts& texts, int32_t sheet, QWidget* parent)
    : QTableView(parent), sheet_(sheet) {
  // TRowNumberHeader replaces the default header so that the rows a rule reads get their strip.
  setVerticalHeader(new TRowNumberHeader(this));
  setModel(new TSheetTableModel(texts, sheet, this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setMinimumWidth(kRowNumberWidth);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  // The style sheet greys the headers and the corner button, and TRowNumberHeader paints its strip
  // on top of that grey.
  setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #C0C0C0; }"
                               "QTableCornerButton::section { background-color: #C0C0C0; }"));
  // These filters let eventFilter report a marking made by clicking a column or row header.
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);
  // The view's own corner button selects everything; it is pressed, not
  // clicked, that selects here, and its release marks the sheet.
  corner_ = findChild<QAbstractButton*>();
  if (corner_) {
    corner_->setObjectName(QStringLiteral("CornerButton"));
    corner_->setCursor(Qt::PointingHandCursor);
    connect(corner_, &QAbstractButton::pressed, this, &TSheetGrid::SelectWholeSheet);
    connect(corner_, &QAbstractButton::released, this, [this] {
      if (OnMarked) OnMarked(*this);
    });
  }
  // Runs before sectionResized is connected, and with sizing_ set, so these widths are never
  // recorded as dragged.
  SizeColumnsToContents();
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    // Only the user's drags are kept, because SizeColumnsToContents sets sizing_ while it resizes.
    if (!sizing_) dragged_[column] = width;
  });
  cellMenu_ = new QMenu(this);
  cellMenu_->setObjectName(QStringLiteral("CellMenu"));
  // contextMenuEvent enables or disables this action each time the menu opens.
  makeRule_ = cellMenu_->addAction(ToQString(Ansi("Als Regel übernehmen")), this, &TSheetGrid::MakeRuleFromMarking);
  cellMenu_->addAction(ToQString("Ganze Tabelle markieren"), this, [this] {
    SelectWholeSheet();
    if (OnMarked) OnMarked(*this);
  });
}

void TSheetGrid::SizeColumnsToContents() {
  const TSheetTexts& texts = Model()->Texts();
  const int rows = model()->rowCount();
  // Only the first kSizedColumns columns are sized; the others keep the default width.
  const int columns = std::min(model()->columnCount(), kSizedColumns);
  if (rows == 0 || columns == 0) return;
  std::vector<int> sampled;
  for (int row = 0; row < std::min(rows, kHeadRows); ++row) sampled.push_back(row);
  if (rows > kHeadRows) {
    const int64_t rest = rows - kHeadRows;
    const int64_t spread = std::min<int64_t>(rest, kSpreadRows);
    // Rows are sampled evenly over the rest. With 1,040 rows, rest is 1,000 and spread is 60, so i
    // picks rows 40, 56, 73 and so on up to 1,023. The 64-bit product keeps i * rest from
    // overflowing on very long sheets.
    for (int64_t i = 0; i < spread; ++i) sampled.push_back(kHeadRows + static_cast<int>(i * rest / spread));
  }
  // Measuring a text costs far more than reading it: only the few longest
  // distinct texts of a column are measured (one byte per character).
  std::vector<std::array<std::string, kMeasuredPerColumn>> longest(static_cast<size_t>(columns));
  for (const int row : sampled) {
    for (int column = 0; column < columns; ++column) {
      // Blank cells are skipped without fetching their text.
      if (texts.IsBlank(sheet_, column, row)) continue;
      std::string text = texts.CellText(sheet_, column, row);
      auto& candidates = longest[static_cast<size_t>(column)];
      // A text already among the candidates is skipped, so repeats of one long text cannot crowd
      // out the others.
      if (std::find(candidates.begin(), candidates.end(), text) != candidates.end()) continue;
      auto shortest = std::min_element(candidates.begin(), candidates.end(),
                                       [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
      // The new text replaces the shortest candidate only when it is longer. Empty slots have
      // length 0, so the first distinct non-empty texts fill them.
      if (text.size() > shortest->size()) *shortest = std::move(text);
    }
  }
  const QFontMetrics metrics = fontMetrics();
  std::vector<int> widths(static_cast<size_t>(columns), 0);
  for (int column = 0; column < columns; ++column) {
    int& width = widths[static_cast<size_t>(column)];
    for (const std::string& text : longest[static_cast<size_t>(column)]) {
      if (!text.empty()) width = std::max(width, TextWidth(metrics, ToQString(text)));
    }
  }
  // sizing_ keeps the sectionResized handler from recording these widths as dragged.
  sizing_ = true;
  for (int column = 0; column < columns; ++column) {
    // TextFrame adds the grid line and the margins the view draws around a text, and the result is
    // clamped to the allowed range.
    const int width = widths[static_cast<size_t>(column)] + TextFrame();
    setColumnWidth(column, std::clamp(width, kMinColumnWidth, kMaxColumnWidth));
  }
  sizing_ = false;
}

int TSheetGrid::TextFrame() const {
  // The item view draws a text inside its cell less the grid line and a
  // margin on either side.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  // A focus margin of 2 gives 3 pixels per side; with the grid line that makes 7.
  return (showGrid() ? 1 : 0) + 2 * margin;
}

void TSheetGrid::SetDraggedWidths(const std::map<int, int>& widths) {
  for (const auto& [column, width] : widths) {
    // Widths for columns this sheet does not have are ignored, so the widths taken from an earlier
    // view can be passed as they are.
    if (column < 0 || column >= model()->columnCount()) continue;
    setColumnWidth(column, width);
  }
}

QString TSheetGrid::CutText(int row, int column) const {
  const QModelIndex cell = model()->index(row, column);
  if (!cell.isValid()) return {};
  const QString text = cell.data().toString();
  // A text counts as cut when it holds a line break, or when its widest line needs more than the
  // column leaves after the frame. Only a cut text is returned.
  if (text.contains(u'\n') || TextWidth(fontMetrics(), text) > columnWidth(column) - TextFrame()) return text;
  return {};
}

void TSheetGrid::MakeRuleFromMarking() {
  // Nothing happens without a marking. OnMarked runs before OnMakeRule, so the marking is reported
  // before the rule is made.
  if (!MarkedCells()) return;
  if (OnMarked) OnMarked(*this);
  if (OnMakeRule) OnMakeRule(*this);
}

void TSheetGrid::keyPressEvent(QKeyEvent* event) {
  // The marking is compared before and after the key, so only keys that change it raise OnMarked.
  const std::optional<TMarkedCells> before = MarkedCells();
  QTableView::keyPressEvent(event);
  if (OnMarked && MarkedCells() != before) OnMarked(*this);
}

QItemSelectionModel::SelectionFlags TSheetGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const {
  // The table view moves Ctrl+End and Ctrl+Home to the sheet's corners but,
  // unlike a spreadsheet, drops the marking on the way even with Shift.
  if (event && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool toCorner = key->key() == Qt::Key_End || key->key() == Qt::Key_Home;
    // Both Ctrl and Shift must be held. SelectCurrent then keeps the marking while the cursor
    // jumps, instead of dropping it.
    if (toCorner && key->modifiers().testFlags(Qt::ControlModifier | Qt::ShiftModifier)) {
      return QItemSelectionModel::SelectCurrent;
    }
  }
  return QTableView::selectionCommand(index, event);
}

void TSheetGrid::contextMenuEvent(QContextMenuEvent* event) {
  const bool marked = MarkedCells().has_value();
  // "Als Regel übernehmen" is offered only while something is marked and OnMakeRule is set.
  makeRule_->setEnabled(marked && OnMakeRule);
  // popup does not block; a chosen action runs later through its slot.
  cellMenu_->popup(event->globalPos());
}

bool TSheetGrid::viewportEvent(QEvent* event) {
  // Only tool-tip events are handled here; every other event goes to the table view.
  if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex cell = indexAt(help->pos());
  const QString text = cell.isValid() ? CutText(cell.row(), cell.column()) : QString();
  if (text.isEmpty()) {
    // With no cut text, any tool tip still shown from another cell is hidden.
    QToolTip::hideText();
  } else {
    // Passing the cell's rectangle keeps the tip up only while the mouse stays over that cell.
    QToolTip::showText(help->globalPos(), text, viewport(), visualRect(cell));
  }
  // Returning true marks the event as handled, so the view shows no tool tip of its own.
  return true;
}

void TSheetGrid::SelectWholeSheet() { selectAll(); }

TSheetTableModel* TSheetGrid::Model() const { return static_cast<TSheetTableModel*>(model()); }

void TSheetGrid::SetMarks(TSheetRuleMarks marks) { Model()->SetMarks(std::move(marks)); }

const TSheetRuleMarks& TSheetGrid::Marks() const { return Model()->Marks(); }

std::optional<QColor> TSheetGrid::CellTint(int row, int column) const { return TintOf(Marks().AtCell(row, column)); }

std::optional<QColor> TSheetGrid::RowTint(int row) const { return TintOf(Marks().AtRow(row)); }

void TSheetGrid::ShowCell(int row, int column) {
  const int rows = model()->rowCount(), columns = model()->columnCount();
  if (rows == 0 || columns == 0) return;
  // Out-of-range cells are clamped to the sheet's edges, so row 5,000 on a 300-row sheet shows row
  // 299.
  const QModelIndex cell = model()->index(std::clamp(row, 0, rows - 1), std::clamp(column, 0, columns - 1));
  setCurrentIndex(cell);
  // The cell is centred in the view and the grid takes focus, so keyboard use goes on from that
  // cell.
  scrollTo(cell, QAbstractItemView::PositionAtCenter);
  setFocus();
}

std::optional<TMarkedCells> TSheetGrid::MarkedCells() const {
  const QItemSelection selection = selectionModel()->selection();
  // With nothing selected, the current cell alone counts as the marking. With no current cell
  // there is no marking.
  if (selection.isEmpty()) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return std::nullopt;
    return TMarkedCells{current.row(), current.row(), current.column(), current.column()};
  }
  TMarkedCells cells{selection.first().top(), selection.first().bottom(), selection.first().left(),
                     selection.first().right()};
  // Several ranges merge into their bounding box, so B2:C3 and E5 give B2:E5.
  for (const QItemSelectionRange& range : selection) {
    cells.Top = std::min(cells.Top, range.top());
    cells.Bottom = std::max(cells.Bottom, range.bottom());
    cells.Left = std::min(cells.Left, range.left());
    cells.Right = std::max(cells.Right, range.right());
  }
  return cells;
}

void TSheetGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  // Every mouse release reports the marking, whether or not it changed.
  if (OnMarked) OnMarked(*this);
}

bool TSheetGrid::eventFilter(QObject* watched, QEvent* event) {
  const bool result = QTableView::eventFilter(watched, event);
  // Reports after a mouse release on either header viewport and returns the base filter's result
  // unchanged.
  if (event->type() == QEvent::MouseButtonRelease && OnMarked) OnMarked(*this);
  return result;
}

}  // namespace sp
