/*
 * Builds the symbol picker. The constructor sets up a table with no headers, no editing and single
 * selection, plus a bottom panel with two buttons; its cell delegate shrinks text until it fits.
 * The first show event fills the grid once from the user settings, then sizes and places the
 * dialog. Every way of choosing ends in ChooseSelected: the "&Fertig" button, a double-click, or
 * Enter/F3 caught by the event filter on the grid. ChooseSelected hands the current cell's text to
 * OnSymbolChosen and accepts.
 */
#include "support/ui/symboldlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "support/settings.h"
#include "support/symbolset.h"
#include "support/text1252.h"
#include "support/ui/formbutton.h"
#include "support/ui/formplacement.h"
#include "support/ui/qtext.h"

namespace sp {

namespace {

// Height of the strip below the grid; Fill reserves it under the grid and also passes it to
// SymbolDialogSize.
constexpr int kBottomPanelHeight = 41;
constexpr int kGridLineWidth = 1;
const QColor kSelectedCell(0, 128, 255);

// Cells centred, the font shrunk a point at a time (down to 4) until the
// text fits the column.
class TSymbolCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(option.rect, selected ? kSelectedCell : QColor(Qt::white));
    painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    const QString text = index.data().toString();
    QFont font = option.font;
    // The size stops at 4 points even if the text is still too wide; for example, text too wide at
    // 14 and 13 points but fitting at 12 is drawn at 12.
    while (font.pointSize() > 4 && QFontMetrics(font).horizontalAdvance(text) > option.rect.width()) {
      font.setPointSize(font.pointSize() - 1);
    }
    painter->setFont(font);
    painter->drawText(option.rect, Qt::AlignCenter, text);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
      QStyleOptionFocusRect focus;
      focus.rect = option.rect.adjusted(1, 1, -1, -1);
      focus.state = option.state;
      // The focus frame is inset by one pixel so it sits inside the filled cell.
      option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
  }
};

}  // namespace

TSymbolDlg::TSymbolDlg(QWidget* parent, std::string settingsFolder)
    : QDialog(parent), settingsFolder_(std::move(settingsFolder)) {
  setObjectName("SymbolDlg");
  setWindowTitle(ToQString(Ansi("Symbol einfügen")));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setMinimumSize(180, 100);

  grid_ = new QTableWidget(this);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setMinimumSectionSize(1);
  grid_->verticalHeader()->setMinimumSectionSize(1);
  grid_->setShowGrid(true);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setItemDelegate(new TSymbolCellDelegate(grid_));
  QFont gridFont(QStringLiteral("Verdana"), 14);
  gridFont.setBold(true);
  grid_->setFont(gridFont);
  // The dialog sees the grid's key presses before the table does, so Enter, F3 and Escape reach
  // eventFilter.
  grid_->installEventFilter(this);

  bottomPanel_ = new QWidget(this);
  bottomPanel_->setObjectName(QStringLiteral("BottomPanel"));
  cancelButton_ = FormButton(bottomPanel_, "FCancel", QStringLiteral("&Abbruch"));
  okButton_ = FormButton(bottomPanel_, "fok", QStringLiteral("&Fertig"));

  connect(okButton_, &QPushButton::clicked, this, &TSymbolDlg::ChooseSelected);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { ChooseSelected(); });
}

std::string TSymbolDlg::SymbolAt(int row, int column) const {
  const QTableWidgetItem* item = grid_->item(row, column);
  return item ? FromQString(item->text()) : std::string();
}

void TSymbolDlg::Fill() {
  const int cellSize = ClampSymbolCellSize(ReadUserModeInteger("TSymbolDlg.Grid.XY", 30, settingsFolder_, true));
  std::string symbols = ReadUserModeString("TSymbolDlg.ASCII.Chars", DefaultSymbolSet(), settingsFolder_, true);
  // An empty stored symbol string falls back to the default set as well.
  if (symbols.empty()) symbols = DefaultSymbolSet();
  const std::vector<std::string> cells = SymbolCells(symbols);
  const TSymbolGridShape shape = SymbolGridShape(symbols, cells.size());

  grid_->setColumnCount(shape.Columns);
  grid_->setRowCount(shape.Rows);
  for (int c = 0; c < shape.Columns; ++c) grid_->setColumnWidth(c, cellSize);
  for (int r = 0; r < shape.Rows; ++r) grid_->setRowHeight(r, cellSize);
  for (size_t i = 0; i < cells.size(); ++i) {
    auto* item = new QTableWidgetItem(ToQString(cells[i]));
    // Cells are placed row by row: with 8 columns, cell 10 lands in row 1, column 2. Grid places
    // after the last symbol get no item, which SymbolAt and ChooseSelected treat as empty.
    grid_->setItem(static_cast<int>(i) / shape.Columns, static_cast<int>(i) % shape.Columns, item);
  }
  // Starting on the first cell lets Enter choose at once.
  grid_->setCurrentCell(0, 0);

  const TSymbolDialogSize size = SymbolDialogSize(shape, cellSize, kGridLineWidth, kBottomPanelHeight);
  // The computed size is never allowed below the 180×100 minimum set in the constructor.
  resize(std::max(size.Width, minimumWidth()), std::max(size.Height, minimumHeight()));
  grid_->setGeometry(0, 0, width(), height() - kBottomPanelHeight);
  bottomPanel_->setGeometry(0, height() - kBottomPanelHeight, width(), kBottomPanelHeight);
  // The buttons are right-aligned: "&Fertig" spans from width-90 to width-8, and "&Abbruch" ends 6
  // pixels to its left.
  okButton_->setGeometry(width() - 90, 8, 82, 25);
  cancelButton_->setGeometry(width() - 178, 8, 82, 25);
  SetCentredOnScreen(this);
  PlaceFormOnMonitor(this, false);
}

void TSymbolDlg::showEvent(QShowEvent* event) {
  // The grid is filled only on the first show, so settings are read once for each dialog object.
  if (!filled_) {
    filled_ = true;
    Fill();
  }
  QDialog::showEvent(event);
  // Focus is set after the base show so that keys go to the grid and therefore through this
  // filter.
  grid_->setFocus();
}

void TSymbolDlg::ChooseSelected() {
  const QTableWidgetItem* item = grid_->currentItem();
  if (!item) return;  // an empty cell after the last symbol
  // The callback is optional; the dialog is accepted even without one.
  if (OnSymbolChosen) OnSymbolChosen(FromQString(item->text()));
  accept();
}

bool TSymbolDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3) {
      ChooseSelected();
      // Returning true consumes the key so the table does not act on it as well.
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  // Every other event, including the grid's other keys, goes through normal handling.
  return QDialog::eventFilter(watched, event);
}

}  // namespace sp
