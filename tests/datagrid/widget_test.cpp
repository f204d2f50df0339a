/*
 * Drives a shown TDataGrid with simulated keys and direct calls, then checks its data side against
 * its Qt view. The data side is reached through Data() and Columns(); the view side is model rows,
 * current index, hidden columns, header and widths. The fixture builds the grid, collects
 * OnShowMessage texts and gives the widget focus. Tests set options, formats or callbacks, then
 * send keys through Key or Type, which pump the event loop after each click so editors have
 * opened, closed or stored before the checks. TTextRecorder keeps only the strings a delegate
 * paints.
 */
#include <QApplication>
#include <QHeaderView>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datagrid/ui/datagrid.h"
#include "datagrid/ui/qtlook.h"
#include "platform/stream.h"
#include "support/formatting.h"
#include "testing/celltooltip.h"

namespace sp {
namespace {

// A shown grid with column 0 and five wide columns, two data rows.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Columns 1 to 5 get width 60 and field names f1 to f5, which the callbacks in the tests
    // report back.
    grid.Data().SetColCount(6);
    grid.Data().SetRowCount(3);
    for (int c = 1; c < 6; ++c) {
      grid.Columns()[c].SetWidth(60);
      grid.Columns()[c].SetFieldName("f" + std::to_string(c));
    }
    grid.Data().OnShowMessage = [this](const std::string& text) { messages.push_back(text); };
    grid.resize(500, 200);
    grid.show();
    // Active window and focus let the tests' key clicks reach the grid; processEvents lets that
    // settle before the test body runs.
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    QApplication::processEvents();
  }

  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // While an in-place editor is open it holds the focus and gets the key; otherwise the grid
    // does.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  // One key at a time, each to the widget that has the focus then, as a user's keys go.
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
      QTest::keyClick(target, *c);
      QApplication::processEvents();
    }
  }

  TDataGrid grid;
  std::vector<std::string> messages;
};

// Return in the last column of the last data row appends a row and enters it at column 1. Row 0 of
// Data() has no model row, so data row 3 is view row 2 and the model reports 3 rows.
TEST_F(GridTest, EnterInTheLastColumnOfTheLastRowAppendsAndMovesIn) {
  grid.Data().DataGridOptions = dgoAppendRow;
  grid.Data().SetCurrent(4, 2);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.Data().Col(), 5);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.Data().RowCount(), 4);
  EXPECT_EQ(grid.Data().Row(), 3);
  EXPECT_EQ(grid.Data().Col(), 1);
  EXPECT_EQ(grid.model()->rowCount(), 3);
  EXPECT_EQ(grid.currentIndex().row(), 2);
  EXPECT_EQ(grid.currentIndex().column(), 1);
}

// Without dgoAppendRow, Ctrl+Insert adds nothing, and Ctrl+Delete on the only data row clears it
// instead of removing it.
TEST_F(GridTest, CtrlDeleteEmptiesTheOnlyRowAndCtrlInsertNeedsAppend) {
  grid.Data().SetRowCount(2);
  grid.Data().SetCell(1, 1, "x");
  grid.Data().DataGridOptions = dgoDeleteRow | dgoInsertRow;
  grid.Data().SetCurrent(1, 1);
  Key(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(grid.Data().RowCount(), 2);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(grid.Data().RowCount(), 2);
  EXPECT_EQ(grid.Data().Cell(1, 1), "");
  grid.Data().DataGridOptions |= dgoAppendRow;
  Key(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(grid.Data().RowCount(), 3);
}

// Width -1 hides column 2, so Right from column 1 lands on 3; Down in the last data row appends a
// row and moves into it.
TEST_F(GridTest, DownInTheLastRowAppendsAndHiddenColumnsAreSkipped) {
  grid.Data().DataGridOptions = dgoAppendRow;
  grid.Columns()[2].SetWidth(-1);
  EXPECT_TRUE(grid.isColumnHidden(2));
  grid.Data().SetCurrent(1, 2);
  Key(Qt::Key_Right);
  EXPECT_EQ(grid.Data().Col(), 3);
  Key(Qt::Key_Down);
  EXPECT_EQ(grid.Data().RowCount(), 4);
  EXPECT_EQ(grid.Data().Row(), 3);
  Key(Qt::Key_End);
  EXPECT_EQ(grid.Data().Col(), 5);
}

// Typing replaces the old "alt" in the new editor; Return stores, closes and moves right. F2 opens
// an editor without typing and Escape discards "x". OnAfterCellEdit fires for both edits, with
// equal false for the changed f2 and true for f3, which the cancel left unchanged.
TEST_F(GridTest, TypingOpensTheEditorAndEnterStoresAndMovesOn) {
  std::vector<std::string> edits;
  grid.Data().OnAfterCellEdit = [&](int col, int row, const std::string& fieldName, bool equal) {
    edits.push_back(fieldName + (equal ? "=" : "*"));
  };
  grid.Data().SetCurrent(2, 1);
  grid.Data().SetCell(2, 1, "alt");
  Type("Neu");
  ASSERT_NE(grid.ActiveEditor(), nullptr);
  EXPECT_EQ(grid.ActiveEditor()->Text(), "Neu");
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.ActiveEditor(), nullptr);
  EXPECT_EQ(grid.Data().Cell(2, 1), "Neu");
  EXPECT_EQ(grid.Data().Col(), 3);
  Key(Qt::Key_F2);
  ASSERT_NE(grid.ActiveEditor(), nullptr);
  Type("x");
  Key(Qt::Key_Escape);
  EXPECT_EQ(grid.Data().Cell(3, 1), "");
  EXPECT_EQ(edits, (std::vector<std::string>{"f2*", "f3="}));
}

// The format picks the editor class, and column 4's unset format gives none of the three.
// OnEditorPrepared gets each editor with its tool tip before use and makes all but f3 read-only;
// all kinds share one Base colour.
TEST_F(GridTest, EditorIsChosenPerCellAndHandedToOnEditorPrepared) {
  grid.Columns()[1].SetFormat(cfNumber);
  grid.Columns()[2].SetFormat(cfdblocate);
  grid.Columns()[3].SetFormat(cfcombo);
  grid.Columns()[3].PickList = {"8 %", "16 %"};
  std::vector<std::string> prepared;
  grid.OnEditorPrepared = [&](TInplaceEditControl& editor, TColumn& column, int col, int row) {
    prepared.push_back(column.FieldName() + " " + editor.Widget()->toolTip().toStdString());
    if (column.FieldName() != "f3") editor.SetReadOnly(true);
  };
  int comboSettings = 0;
  grid.OnBeforeComboEditorSettings = [&](int, int, TI_InplaceComboEdit& combo) { comboSettings = combo.count(); };
  struct Case { int col; bool isFloat, isGrid, isCombo; };
  for (const Case& c : {Case{1, true, false, false}, Case{2, false, true, false}, Case{3, false, false, true},
                        Case{4, false, false, false}}) {
    grid.Data().SetCurrent(c.col, 1);
    grid.OpenEditor();
    ASSERT_NE(grid.ActiveEditor(), nullptr);
    QWidget* widget = grid.ActiveEditor()->Widget();
    EXPECT_EQ(dynamic_cast<TI_InplaceFloatEdit*>(widget) != nullptr, c.isFloat) << c.col;
    EXPECT_EQ(dynamic_cast<TI_InplaceGridEdit*>(widget) != nullptr, c.isGrid) << c.col;
    EXPECT_EQ(dynamic_cast<TI_InplaceComboEdit*>(widget) != nullptr, c.isCombo) << c.col;
    EXPECT_EQ(widget->palette().color(QPalette::Base), QColor(213, 213, 213));
    grid.CloseEditor(true);
  }
  EXPECT_EQ(prepared, (std::vector<std::string>{"f1 Numerische Daten", "f2 F2 F3", "f3 F2", "f4 Beliebige Daten"}));
  // The combo already held both PickList entries when OnBeforeComboEditorSettings ran.
  EXPECT_EQ(comboSettings, 2);
  grid.Data().SetCurrent(4, 1);
  Type("abc");  // read-only editor: typing changes nothing
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.Data().Cell(4, 1), "");
}

// The float editor drops "x" as it is typed, and Return stores "1,5" padded to three decimals.
TEST_F(GridTest, NumericEditorFiltersAndPadsDecimals) {
  TColumn& column = grid.Columns()[1];
  column.SetFormat(cfNumber);
  column.NumericKind = deFloat;
  column.NumericDigits = 3;
  column.NumericPrecision = 3;
  grid.Data().SetCurrent(1, 1);
  Type("1x,5");
  ASSERT_NE(grid.ActiveEditor(), nullptr);
  EXPECT_EQ(grid.ActiveEditor()->Text(), "1,5");
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.Data().Cell(1, 1), "1,500");

  grid.Data().SetCurrent(1, 2);
  Type("12345");  // five digits before the separator: refused on confirmation
  Key(Qt::Key_Return);
  // Refused input keeps the editor open and the cell empty; only Escape closes it.
  EXPECT_NE(grid.ActiveEditor(), nullptr);
  EXPECT_EQ(grid.Data().Cell(1, 2), "");
  Key(Qt::Key_Escape);
  EXPECT_EQ(grid.ActiveEditor(), nullptr);
}

TEST_F(GridTest, EditorPassesArrowKeysAtTheTextEdges) {
  grid.Data().SetCurrent(2, 1);
  Type("ab");
  Key(Qt::Key_Left);  // caret inside the text: stays in the editor
  ASSERT_NE(grid.ActiveEditor(), nullptr);
  // After the Left, this Right only brings the caret back to the end; the next one reaches the
  // grid.
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);  // caret at the end: the grid moves on
  EXPECT_EQ(grid.ActiveEditor(), nullptr);
  EXPECT_EQ(grid.Data().Cell(2, 1), "ab");
  EXPECT_EQ(grid.Data().Col(), 3);
}

// While ButtonExists is set, as it is before the test clears it, Backspace and Delete leave the
// combo text alone.
TEST_F(GridTest, ComboIgnoresDeleteKeysWhileButtonExists) {
  grid.Columns()[1].SetFormat(cfcombo);
  grid.Data().SetCell(1, 1, "16 %");
  grid.Data().SetCurrent(1, 1);
  grid.OpenEditor();
  ASSERT_NE(grid.ActiveEditor(), nullptr);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Delete);
  EXPECT_EQ(grid.ActiveEditor()->Text(), "16 %");
  grid.CloseEditor(false);
  grid.Columns()[1].ButtonExists = false;
  grid.OpenEditor();
  Key(Qt::Key_Backspace);
  EXPECT_EQ(grid.ActiveEditor()->Text(), "");
}

// F2 calls OnExternalDBGridEditor with text, field name and position, and its callback reaches
// OnAppendRecord with the set from SetEditorDataSet. The handler's exception stops in the grid.
// The grid keeps no ownership of the set: resetting the test's pointer empties EditorDataSet().
TEST_F(GridTest, F2InALocateCellAsksForTheExternalEditor) {
  grid.Columns()[2].SetFormat(cfdblocate);
  grid.Data().SetCell(2, 2, "A,B");
  auto dataSet = std::make_shared<int>(7);
  grid.SetEditorDataSet(dataSet);
  std::string seen;
  std::string appended;
  grid.OnAppendRecord = [&](int col, int row, const std::string& text, const std::shared_ptr<void>& set) {
    appended = text + (set ? " with set" : "");
  };
  grid.OnExternalDBGridEditor = [&](const std::string& text, const std::string& fieldName, int col, int row, QPoint,
                                    const std::function<void(const std::string&)>& appendRecord,
                                    const std::shared_ptr<void>& set) {
    seen = text + "|" + fieldName + "|" + std::to_string(col) + "," + std::to_string(row);
    appendRecord("neu");
    throw std::runtime_error("ignored");
  };
  grid.Data().SetCurrent(2, 2);
  grid.OpenEditor();
  Key(Qt::Key_F2);
  QApplication::processEvents();
  EXPECT_EQ(seen, "A,B|f2|2,2");
  EXPECT_EQ(appended, "neu with set");
  dataSet.reset();
  EXPECT_EQ(grid.EditorDataSet(), nullptr);
}

// Return in the second-line editor starts a new line; F8 closes it and stores both lines at column
// -2 of the row, joined by CR LF.
TEST_F(GridTest, F4OpensTheSecondLineEditorAndF8StoresIt) {
  grid.Data().UseSecondLine = true;
  grid.Data().SetCurrent(1, 1);
  Type("a");
  Key(Qt::Key_F4);
  ASSERT_TRUE(grid.SecondLineEditorOpen());
  EXPECT_GT(grid.Data().RowHeight(1), grid.Data().DefaultRowHeight());
  EXPECT_EQ(grid.Data().Cell(1, 1), "a");  // the cell editor was closed first
  Type("Zeile");
  Key(Qt::Key_Return);
  Type("zwei");
  Key(Qt::Key_F8);
  EXPECT_FALSE(grid.SecondLineEditorOpen());
  EXPECT_EQ(grid.Data().Cell(-2, 1), "Zeile\r\nzwei");
}

// UseSecondLine stays at its default here, and F4 opens nothing.
TEST_F(GridTest, SecondLineEditorNeedsUseSecondLine) {
  grid.Data().SetCurrent(1, 1);
  Type("a");
  Key(Qt::Key_F4);
  EXPECT_FALSE(grid.SecondLineEditorOpen());
}

// Column 1 keeps its 60 and hidden column 3 takes no space. At each width, odd 517 included, the
// visible columns must exactly fill the viewport and match their TColumn widths.
TEST_F(GridTest, FittingFillsTheClientWidthExactly) {
  grid.Columns()[3].SetWidth(-1);
  for (const int width : {300, 517, 800}) {
    grid.resize(width, 200);
    QApplication::processEvents();
    grid.FitColumnsToClientWidth();
    int used = 0;
    for (int c = 0; c < grid.Data().ColCount(); ++c) {
      if (!grid.isColumnHidden(c)) used += grid.columnWidth(c);
      if (!grid.isColumnHidden(c)) {
        EXPECT_EQ(grid.columnWidth(c), grid.Columns()[c].Width());
      }
    }
    const int scrollBar = grid.verticalScrollBar()->isVisible() ? 0 : grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(used, grid.viewport()->width() - scrollBar) << width;
    EXPECT_EQ(grid.Columns()[1].Width(), 60);  // not adjustable
  }
}

// While loading, fitting leaves widths alone; after Loaded() the same call changes them.
TEST_F(GridTest, FittingWaitsWhileLoading) {
  grid.Data().Loading();
  grid.FitColumnsToClientWidth();
  EXPECT_EQ(grid.Columns()[2].Width(), 60);
  grid.Data().Loaded();
  grid.FitColumnsToClientWidth();
  EXPECT_NE(grid.Columns()[2].Width(), 60);
}

// SetAdjustGrid reads a base size and a factor; at 96 dpi, max(8, 1.25 × max(8, 8×96/96)) = 10.
// Column, title and second-line fonts all take it. "acht 1" changes nothing, and SetGlobalFontName
// sets the name but keeps the size.
TEST_F(GridTest, AdjustGridScalesFontsAndIgnoresBadValues) {
  grid.SetAdjustGrid("8 1.25");
  const int expected = grid.logicalDpiY() > 0 ? std::max(8, static_cast<int>(1.25 * std::max(8, 8 * 96 / grid.logicalDpiY()))) : 10;
  EXPECT_EQ(grid.Columns()[2].Font().Size, expected);
  EXPECT_EQ(grid.Columns()[2].Title().Font().Size, expected);
  EXPECT_EQ(grid.Data().SecondFont.Size, expected);
  const int rowHeight = grid.Data().DefaultRowHeight();
  EXPECT_GT(rowHeight, 8);
  grid.SetAdjustGrid("acht 1");
  EXPECT_EQ(grid.Columns()[2].Font().Size, expected);
  grid.SetGlobalFontName("Verdana");
  EXPECT_EQ(grid.Columns()[4].Font().Name, "Verdana");
  EXPECT_EQ(grid.Columns()[4].Title().Font().Name, "Verdana");
  EXPECT_EQ(grid.Data().SecondFont.Name, "Verdana");
  EXPECT_EQ(grid.Columns()[4].Font().Size, expected);
}

// After LoadFromStream the model shows the three loaded records, the second one in view row 1, and
// the header keeps the caption set beforehand.
TEST_F(GridTest, LoadingAStreamResetsTheView) {
  grid.Columns()[1].SetFieldName("Bezeichnung1");
  grid.Columns()[1].Title().SetCaption("Bez");
  TMemoryStream stream(
      "\"@@DATADEF START@@\"\r\n\"TColumn-1\"\r\n\"Bezeichnung1\"\r\n\"@@DATADEF END@@\"\r\n\"c\"\r\n"
      "\"*\",\"Schraube\"\r\n\"\",\"Mutter\"\r\n\"\",\"Ring\"\r\n");
  ASSERT_TRUE(grid.Data().LoadFromStream(stream));
  EXPECT_EQ(grid.model()->rowCount(), 3);
  EXPECT_EQ(grid.model()->index(1, 1).data().toString(), QString::fromLatin1("Mutter"));
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromLatin1("Bez"));
  EXPECT_FALSE(grid.RowDragImage(1).isNull());
}

// The texts a painter draws, and nothing else of the picture.
class TTextRecorder : public QPaintDevice {
 public:
  // The same engine is returned on every call, so all drawn texts collect in one list.
  QPaintEngine* paintEngine() const override { return &engine_; }
  QString Drawn() const { return engine_.texts.join(QString()); }

 protected:
  // An 800×100 device at 96 dpi, so QPainter can begin on it.
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return 800;
      case PdmHeight: return 100;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  struct TEngine : QPaintEngine {
    // Claims all features, so QPainter passes drawing to these overrides without emulating any.
    TEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return User; }
    QStringList texts;
  };
  // mutable because the const paintEngine() hands it out for painting.
  mutable TEngine engine_;
};

// A cell narrower than its text ends in "…" and shows the whole text as a
// tool tip; a wide one shows the text as it is and no tip.
TEST_F(GridTest, CutTextsAreElidedAndShownWholeAsToolTip) {
  const QString text = QStringLiteral("Bestellung");
  grid.Data().SetCell(1, 1, "Bestellung");
  // Measured in the column's font: half of it surely cuts the text, and 20 pixels more surely
  // doesn't.
  const int textWidth = QFontMetrics(QFontOf(grid.Columns()[1].Font())).horizontalAdvance(text);
  const struct {
    int width;
    bool cut;
  } cases[] = {{textWidth / 2, true}, {textWidth + 20, false}};
  for (const auto& c : cases) {
    grid.Columns()[1].SetWidth(c.width);
    QApplication::processEvents();
    const QModelIndex cell = grid.model()->index(0, 1);
    ASSERT_EQ(grid.columnWidth(1), c.width);
    TTextRecorder recorder;
    QPainter painter(&recorder);
    QStyleOptionViewItem option;
    option.rect = grid.visualRect(cell);
    option.palette = grid.palette();
    grid.itemDelegate()->paint(&painter, option, cell);
    painter.end();
    const QString drawn = recorder.Drawn();
    if (c.cut) {
      EXPECT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
      // Without its final ellipsis, the drawn text must be a start of the full text.
      EXPECT_TRUE(text.startsWith(drawn.chopped(1))) << drawn.toStdString();
      EXPECT_EQ(sp::testing::CellToolTip(grid, cell), text);
    } else {
      EXPECT_EQ(drawn, text);
      EXPECT_EQ(sp::testing::CellToolTip(grid, cell), QString());
    }
  }
}

// In a read-only grid the relaid header ignores ColMoving and makes column 1's size Fixed, and
// editors open read-only.
TEST_F(GridTest, ReadOnlyGridOpensEditorsReadOnlyAndFreezesLayout) {
  grid.Data().ReadOnly = true;
  grid.Data().ColMoving = true;
  grid.Columns()[1].SetWidth(61);  // any column change lays the grid out again
  EXPECT_FALSE(grid.horizontalHeader()->sectionsMovable());
  EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
  grid.Data().SetCurrent(1, 1);
  grid.OpenEditor();
  ASSERT_NE(grid.ActiveEditor(), nullptr);
  EXPECT_TRUE(grid.ActiveEditor()->ReadOnly());
}

}  // namespace
}  // namespace sp
