// The sheet preview driven offscreen: column widths fitted to the contents
// and kept when dragged, texts aligned as a spreadsheet shows them, the
// tooltip of a cut cell, marking with Shift and Ctrl+Shift+End/Home, and the
// cells' context menu.
#include "import/ui/sheetview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "import/workbookfixture.h"
#include "support/text1252.h"
#include "support/ui/qtext.h"
#include "testing/child.h"
#include "workbook/spreadsheet.h"

namespace sp {
namespace {

using sp::testing::Child;

const std::string kLongText = "Sechskantschraube DIN 933 M12 x 80";

// Column A short codes, B a long description, C a price as a number (set
// below), D a text far too long for any column; 30 rows.
std::vector<std::vector<std::string>> PreviewRows() {
  // Row 0 holds the headers plus 400 'x' in column D; each following row adds a number written as
  // text in A and "Mutter" in B, with C and D left empty.
  std::vector<std::vector<std::string>> rows = {{"Nr", "Bezeichnung", "Preis", std::string(400, 'x')}};
  // Only row 7 gets kLongText in column B, so that is the one row whose B cell gets cut when
  // column B is narrowed.
  for (int row = 1; row < 30; ++row) rows.push_back({std::to_string(row), row == 7 ? kLongText : "Mutter", "", ""});
  return rows;
}

}  // namespace

// Lets gtest print a marking in failure messages as a range of rows and a range of columns.
void PrintTo(const TMarkedCells& cells, std::ostream* out) {
  *out << " rows " << cells.Top << ".." << cells.Bottom << ", columns " << cells.Left << ".." << cells.Right;
}

namespace {

class SheetViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sets the number 12.5 that NumbersStandRightTextsLeft reads at row 1, column 2. Refresh is
    // called before Texts() is handed to the grid.
    workbook.Sheets().Items(0).Cells.SetCell(2, 1, -1, taLeftJustify, TCellValue::Number(12.5));
    workbook.Refresh();
    grid = std::make_unique<TSheetGrid>(workbook.Texts(), 0, nullptr);
    grid->resize(900, 500);
    grid->show();
    // Clicks and visualRect need a shown view, so the test stops here if the window never gets
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    // Each callback records the marking at the moment it fires, so tests can compare both the
    // order of events and their cells.
    grid->OnMarked = [this](TSheetGrid& marked) { events.push_back({"marked", marked.MarkedCells()}); };
    grid->OnMakeRule = [this](TSheetGrid& marked) { events.push_back({"rule", marked.MarkedCells()}); };
  }

  // Gives viewport coordinates, which is what QTest::mouseClick on the viewport expects.
  QPoint Center(int row, int column) const { return grid->visualRect(grid->model()->index(row, column)).center(); }
  void Click(int row, int column, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, Center(row, column));
  }

  // Cells is optional and operator== is defaulted, so two events are equal only when both kind and
  // marking match.
  struct TEvent {
    std::string Kind;
    std::optional<TMarkedCells> Cells;
    bool operator==(const TEvent&) const = default;
    friend void PrintTo(const TEvent& event, std::ostream* out) {
      *out << event.Kind;
      if (event.Cells) PrintTo(*event.Cells, out);
    }
  };

  // Built before SetUp runs, with a single sheet named "Tabelle1" made of PreviewRows.
  TWorkbookFixture workbook{{{"Tabelle1", PreviewRows()}}};
  std::unique_ptr<TSheetGrid> grid;
  std::vector<TEvent> events;
};

TEST_F(SheetViewTest, ColumnsFitTheirContentsWithinBounds) {
  const QFontMetrics metrics = grid->fontMetrics();
  // The codes in column A are narrower than the minimum, so the fitted width is clamped up to it.
  EXPECT_EQ(grid->columnWidth(0), TSheetGrid::kMinColumnWidth);
  EXPECT_GT(grid->columnWidth(1), metrics.horizontalAdvance(ToQString(kLongText)));
  // The fitted width is the text's advance plus a margin of less than 20 pixels.
  EXPECT_LT(grid->columnWidth(1), metrics.horizontalAdvance(ToQString(kLongText)) + 20);
  // The 400 'x' in column D would need far more room, so the width is clamped down to the maximum.
  EXPECT_EQ(grid->columnWidth(3), TSheetGrid::kMaxColumnWidth);
  // Fitting widths to the contents does not count as dragging.
  EXPECT_TRUE(grid->DraggedWidths().empty());
}

// A 65,000-row sheet is measured on a sample, so a long text in one far row
// may go unseen, but one near the top never does.
TEST(SheetViewSample, TheFirstRowsAreAlwaysMeasured) {
  // The sheet has 65,000 rows and is never shown, so its widths must already be set when it is
  // constructed.
  std::vector<std::vector<std::string>> rows(65000, std::vector<std::string>{"1", "a"});
  rows[5][1] = kLongText;
  const TWorkbookFixture big({{"Gross", rows}});
  const TSheetGrid grid(big.Texts(), 0, nullptr);
  EXPECT_GT(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance(ToQString(kLongText)));
  EXPECT_EQ(grid.columnWidth(0), TSheetGrid::kMinColumnWidth);
}

TEST_F(SheetViewTest, DraggedWidthsStayAndCarryOverToANewView) {
  // resizeSection stands in for a drag, and only columns 1 and 2 are touched.
  grid->horizontalHeader()->resizeSection(1, 55);
  grid->horizontalHeader()->resizeSection(2, 140);
  const std::map<int, int> dragged = grid->DraggedWidths();
  EXPECT_EQ(dragged, (std::map<int, int>{{1, 55}, {2, 140}}));

  TSheetGrid again(workbook.Texts(), 0, nullptr);
  std::map<int, int> carried = dragged;
  carried[40] = 90;  // beyond the sheet
  again.SetDraggedWidths(carried);
  EXPECT_EQ(again.columnWidth(1), 55);
  EXPECT_EQ(again.columnWidth(2), 140);
  EXPECT_EQ(again.columnWidth(0), grid->columnWidth(0));
  EXPECT_EQ(again.DraggedWidths(), dragged);
}

TEST_F(SheetViewTest, NumbersStandRightTextsLeft) {
  const auto alignment = [this](int row, int column) {
    return grid->model()->index(row, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
           Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(alignment(1, 2), Qt::AlignRight);
  EXPECT_EQ(alignment(1, 1), Qt::AlignLeft);
  // A is checked with its number text "1", to show that text is aligned left even when it looks
  // like a number.
  EXPECT_EQ(alignment(1, 0), Qt::AlignLeft);  // "1" is a text in this workbook
  EXPECT_EQ(alignment(2, 2), Qt::AlignLeft);  // empty
}

TEST_F(SheetViewTest, OnlyACutCellHasItsTextAsTooltip) {
  // Column D is cut even at the maximum width. Row 7 of B only gets cut once the column is
  // narrowed to 50.
  EXPECT_EQ(grid->CutText(0, 3), ToQString(std::string(400, 'x')));
  EXPECT_EQ(grid->CutText(7, 1), QString());
  grid->horizontalHeader()->resizeSection(1, 50);
  EXPECT_EQ(grid->CutText(7, 1), ToQString(kLongText));
  EXPECT_EQ(grid->CutText(8, 1), QString());  // "Mutter" fits

  // A tooltip that goes fades out first.
  const auto tooltipAt = [this](int row, int column) {
    // The help event carries the cell centre in both viewport and global coordinates. tooltipAt
    // returns the visible tooltip text, or an empty string.
    QHelpEvent help(QEvent::ToolTip, Center(row, column), grid->viewport()->mapToGlobal(Center(row, column)));
    QApplication::sendEvent(grid->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tooltipAt(7, 1), ToQString(kLongText));
  tooltipAt(8, 1);
  // The test waits until the tooltip has gone, so a lingering one cannot pass the empty-string
  // check that follows.
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
  EXPECT_EQ(tooltipAt(3, 0), QString());
  EXPECT_EQ(tooltipAt(0, 3), ToQString(std::string(400, 'x')));
}

TEST_F(SheetViewTest, ShiftClickAndCtrlShiftEndOrHomeExtendTheMarking) {
  struct TCase {
    const char* Name;
    std::function<void()> Extend;
    TMarkedCells Marked;
  };
  const std::vector<TCase> cases = {
      {"Shift+click", [this] { Click(4, 3, Qt::ShiftModifier); }, {1, 4, 1, 3}},
      {"Ctrl+Shift+End", [this] { QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); },
       {1, 29, 1, 3}},
      {"Ctrl+Shift+Home",
       [this] { QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier); },
       {0, 1, 0, 1}},
  };
  // Each case starts from a plain click on (1,1) so the anchor is the same. Events are then
  // cleared, so only the extension's events are counted.
  for (const TCase& c : cases) {
    Click(1, 1);
    events.clear();
    c.Extend();
    EXPECT_EQ(grid->MarkedCells(), c.Marked) << c.Name;
    // ASSERT stops the loop before events.back() could be called on an empty vector.
    ASSERT_FALSE(events.empty()) << c.Name;
    EXPECT_EQ(events.back(), (TEvent{"marked", c.Marked})) << c.Name;
  }
}

TEST_F(SheetViewTest, ContextMenuMakesARuleOfTheMarkingOrMarksTheSheet) {
  // With these two clicks the marking covers rows 2..5 and columns 0..1, and the menu is opened at
  // (3,1), inside it.
  Click(2, 0);
  Click(5, 1, Qt::ShiftModifier);
  events.clear();
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, Center(3, 1), grid->viewport()->mapToGlobal(Center(3, 1)));
  QApplication::sendEvent(grid->viewport(), &menuEvent);
  QMenu* menu = Child<QMenu>(*grid, "CellMenu");
  ASSERT_TRUE(menu->isVisible());
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(FromQString(actions[0]->text()), Ansi("Als Regel übernehmen"));
  EXPECT_EQ(actions[1]->text(), QStringLiteral("Ganze Tabelle markieren"));
  EXPECT_TRUE(actions[0]->isEnabled());
  // Triggering the first action reports the marking first and then asks for a rule with the same
  // cells.
  actions[0]->trigger();
  const TMarkedCells marked{2, 5, 0, 1};
  EXPECT_EQ(events, (std::vector<TEvent>{{"marked", marked}, {"rule", marked}}));
  menu->hide();

  events.clear();
  // Marking the whole sheet spans rows 0..29 and columns 0..3 and sends no rule event.
  actions[1]->trigger();
  const TMarkedCells sheet{0, 29, 0, 3};
  EXPECT_EQ(events, (std::vector<TEvent>{{"marked", sheet}}));

  grid->OnMakeRule = nullptr;
  // After OnMakeRule is cleared, the menu is opened again. The actions read from its first opening
  // show the rule action is now disabled.
  QApplication::sendEvent(grid->viewport(), &menuEvent);
  EXPECT_FALSE(actions[0]->isEnabled());
  menu->hide();
}

}  // namespace
}  // namespace sp
