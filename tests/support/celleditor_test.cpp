/*
 * Drives the modal grid-cell editor TEditor, the symbol picker TSymbolDlg and the TTextoxPopupMenu
 * context menu through real widgets. The editor and dialog run their own modal loops, so each test
 * registers a callback with WhenModalShown before the call that opens the window. The callback
 * inspects the window, types or clicks, and closes it; only then does the opening call return, and
 * its result is checked. Components are found by object name through Child, and symbol settings go
 * to a scratch folder per test.
 */
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "testing/child.h"
#include "testing/guiapp.h"
#include "testing/scratchfolder.h"
#include "support/settings.h"
#include "support/symbolset.h"
#include "support/ui/celleditor.h"
#include "support/ui/qtext.h"
#include "support/ui/symboldlg.h"
#include "support/ui/textpopupmenu.h"

namespace sp {
namespace {

using sp::testing::Child;

// Casts the modal widget to TEditor, then flushes pending events so the initial text and selection
// are already in the input when the test reads them.
TEditor* Editor(QWidget* modal) {
  auto* editor = qobject_cast<TEditor*>(modal);
  EXPECT_NE(editor, nullptr);
  // The initial input is applied once the showing has settled.
  QApplication::processEvents();
  return editor;
}

// The editor's components, by their object names.
QLineEdit* Input(const TEditor* editor) { return Child<QLineEdit>(*editor, "RE"); }
QPushButton* Button(const TEditor* editor, const char* name) { return Child<QPushButton>(*editor, name); }
TSBHTM* Label(const TEditor* editor, const char* name) { return Child<TSBHTM>(*editor, name); }
// The symbol dialog's grid, found by its object name.
QTableWidget* SymbolGrid(const TSymbolDlg* dialog) { return Child<QTableWidget>(*dialog, "Grid"); }

// Gives a shown 3-by-3 table view for EditGridCell to place its editor against; expected positions
// are taken from this view after the editor closes.
class CellEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.setRowCount(3);
    model_.setColumnCount(3);
    grid_.setModel(&model_);
    grid_.resize(400, 300);
    grid_.show();
  }
  QStandardItemModel model_;
  QTableView grid_;
};

TEST_F(CellEditorTest, TypedCharacterIsAppliedAtTheSelection) {
  struct Case {
    int start;
    int length;
    char16_t typed;
    const char* expected;
  };
  // Each case applies a start, a length and a typed character to "abc": the selection is replaced
  // by the character, a zero character leaves the text as it was, and start 9 with length 9 lies
  // past the end and appends.
  const Case cases[] = {{3, 0, u'x', "abcx"}, {0, 3, u'x', "x"}, {1, 1, u'\u00FC', "a\xFC" "c"}, {1, 1, 0, "abc"},
                        {9, 9, u'x', "abcx"}};
  for (const Case& c : cases) {
    std::string text = "abc";
    WhenModalShown([&](QWidget* modal) {
      TEditor* editor = Editor(modal);
      EXPECT_EQ(editor->InputText(), c.expected);
      // Return confirms, so EditGridCell returns true and writes the input back into text.
      QTest::keyClick(Input(editor), Qt::Key_Return);
    });
    // The last two arguments are row and column, as the position check in
    // OpensBelowTheCellAndFertigConfirms shows for cell (2, 1).
    EXPECT_TRUE(EditGridCell(&grid_, text, "", c.length, c.start, c.typed, 1, 1));
    EXPECT_EQ(text, c.expected);
  }
}

TEST_F(CellEditorTest, CancelKeepsTheTextEvenAfterEdits) {
  struct Case {
    const char* what;
    std::function<void(TEditor*)> cancel;
  };
  // Escape in the input, Escape on the OK button and a click on cancel are three ways out; each
  // must leave text unchanged although the input already shows "altneu".
  const Case cases[] = {
      {"Escape in the input", [](TEditor* e) { QTest::keyClick(Input(e), Qt::Key_Escape); }},
      {"Escape on a button", [](TEditor* e) { QTest::keyClick(Button(e, "FOK"), Qt::Key_Escape); }},
      {"Abbruch", [](TEditor* e) { QTest::mouseClick(Button(e, "FCANCEL"), Qt::LeftButton); }},
  };
  for (const Case& c : cases) {
    std::string text = "alt";
    WhenModalShown([&](QWidget* modal) {
      TEditor* editor = Editor(modal);
      QTest::keyClicks(Input(editor), "neu");
      EXPECT_EQ(editor->InputText(), "altneu");
      c.cancel(editor);
    });
    EXPECT_FALSE(EditGridCell(&grid_, text, "", 0, 3, 0, 0, 0)) << c.what;
    EXPECT_EQ(text, "alt") << c.what;
  }
}

TEST_F(CellEditorTest, OpensBelowTheCellAndFertigConfirms) {
  std::string text = "5";
  QPoint shownAt;
  WhenModalShown([&](QWidget* modal) {
    TEditor* editor = Editor(modal);
    shownAt = editor->pos();
    // The editor is frameless, its input bold, and an empty help argument shows a fixed prompt.
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(Label(editor, "Help")->HTMLText(), "Geben Sie Ihre Daten ein:");
    EXPECT_TRUE(Input(editor)->font().bold());
    QTest::mouseClick(Button(editor, "FOK"), Qt::LeftButton);
  });
  EXPECT_TRUE(EditGridCell(&grid_, text, "", 0, 0, 0, 2, 1));
  const QRect cell = grid_.visualRect(model_.index(2, 1));
  // The editor's top-left is the cell's left edge, one default row height below the cell's top,
  // mapped to global coordinates.
  EXPECT_EQ(shownAt, grid_.viewport()->mapToGlobal(
                         QPoint(cell.left(), cell.top() + grid_.verticalHeader()->defaultSectionSize())));
}

TEST_F(CellEditorTest, OpensBelowAGivenCellRectangle) {
  std::string text = "7";
  QPoint shownAt;
  WhenModalShown([&](QWidget* modal) {
    shownAt = Editor(modal)->pos();
    QTest::keyClick(Input(Editor(modal)), Qt::Key_Escape);
  });
  // With an explicit rectangle and a row height of 24, the editor appears at the rectangle's left
  // and 24 below its top: (40, 60 + 24).
  EXPECT_FALSE(EditGridCellAt(grid_.viewport(), QRect(40, 60, 80, 20), 24, text, "", 0, 0, 0));
  EXPECT_EQ(shownAt, grid_.viewport()->mapToGlobal(QPoint(40, 84)));
}

TEST_F(CellEditorTest, HelpLinksInsertTheirTargetAndTheHelpGrowsTheWindow) {
  std::string text = "Spalte X";
  int grownBy = 0;
  WhenModalShown([&](QWidget* modal) {
    TEditor* editor = Editor(modal);
    // An editor built without help text gives the baseline height for measuring how much the help
    // grew the window.
    TEditor plain;
    grownBy = editor->height() - plain.height();
    // Activating link "B" puts its target over the selection of length 1 at position 7, so "Spalte
    // X" becomes "Spalte B".
    emit Label(editor, "Help")->linkActivated(QStringLiteral("B"));
    // Enter confirms just as Return does.
    QTest::keyClick(Input(editor), Qt::Key_Enter);
  });
  const std::string help = "Spalte:<br><a href=\"A\">A</a><br><a href=\"B\">B</a><br>oder Zahl";
  EXPECT_TRUE(EditGridCell(&grid_, text, help, 1, 7, 0, 0, 2));
  EXPECT_EQ(text, "Spalte B");
  EXPECT_GT(grownBy, 0);
}

// WCAG's contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
  // Relative luminance: each channel is made linear, by plain division up to 0.03928 and the power
  // curve above, then weighted 0.2126, 0.7152 and 0.0722.
  const auto luminance = [](const QColor& c) {
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  // Lighter over darker, each plus 0.05: black on white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Opened for a cell near the screen's bottom-right corner with a help text
// wider than the screen, the editor stays on the screen whole: the help
// wraps, the window moves left and up. Its texts are readable on their
// panels.
TEST_F(CellEditorTest, StaysOnTheScreenWithALongHelpAndReadableTexts) {
  const QRect screen = grid_.screen()->availableGeometry();
  // Moving the 400-by-300 grid to 200 pixels left of and 150 above the screen's corner leaves no
  // room for the editor below or right of cell (2, 2).
  grid_.move(screen.right() - 200, screen.bottom() - 150);
  QApplication::processEvents();
  std::string help = "Spalten:";
  // Twenty-six links make the help far wider than the screen, so the label has to wrap.
  for (char c = 'A'; c <= 'Z'; ++c) help += std::string(" <a href=\"") + c + "\">Spalte " + c + "</a> oder";
  help += " eine Zahl";
  std::string text = "x";
  WhenModalShown([&](QWidget* modal) {
    TEditor* editor = Editor(modal);
    EXPECT_TRUE(screen.contains(editor->frameGeometry())) << editor->frameGeometry().x() << ","
                                                            << editor->frameGeometry().width();
    TSBHTM* helpLabel = Label(editor, "Help");
    TSBHTM* keyHint = Label(editor, "HTMLabel2");
    // Each part, not only the window frame, must lie inside the available screen area.
    for (QWidget* part : std::initializer_list<QWidget*>{helpLabel, Button(editor, "FCANCEL"), Button(editor, "FOK"),
                                                         Input(editor)})
      EXPECT_TRUE(screen.contains(QRect(part->mapToGlobal(QPoint()), part->size())));
    EXPECT_TRUE(helpLabel->wordWrap());
    // Being taller than two text lines shows the help really wrapped.
    EXPECT_GT(helpLabel->height(), 2 * helpLabel->fontMetrics().height());
    // The panel colour is sampled from a rendered pixel, not the palette, so the check sees what
    // is painted; 4.5 is the WCAG minimum for normal text.
    const QColor panel = Child<QWidget>(*editor, "Panel1")->grab().toImage().pixelColor(1, 1);
    EXPECT_GE(Contrast(helpLabel->palette().color(helpLabel->foregroundRole()), panel), 4.5);
    const QColor hintPanel = Child<QWidget>(*editor, "Panel2")->grab().toImage().pixelColor(1, 1);
    EXPECT_GE(Contrast(keyHint->palette().color(keyHint->foregroundRole()), hintPanel), 4.5);
    QTest::keyClick(Input(editor), Qt::Key_Escape);
  });
  EXPECT_FALSE(EditGridCell(&grid_, text, help, 0, 0, 0, 2, 2));
}

// Each symbol test gets its own scratch folder, so stored cell sizes and symbol sets of one test
// never reach another.
class SymbolTest : public ::testing::Test {
 protected:
  std::string Folder() const { return scratch_.Path(); }
  TScratchFolder scratch_;
};

TEST_F(SymbolTest, DefaultSetGivesNineColumnsSevenRowsAndIsWrittenBack) {
  TSymbolDlg dialog(nullptr, Folder());
  std::string chosen;
  dialog.OnSymbolChosen = [&](const std::string& symbol) { chosen = symbol; };
  WhenModalShown([&](QWidget*) {
    EXPECT_EQ(SymbolGrid(&dialog)->columnCount(), 9);
    EXPECT_EQ(SymbolGrid(&dialog)->rowCount(), 7);
    EXPECT_EQ(SymbolGrid(&dialog)->columnWidth(0), 30);
    EXPECT_EQ(SymbolGrid(&dialog)->rowHeight(0), 30);
    EXPECT_EQ(dialog.size(), QSize(31 * 10 + 10, 31 * 8 + 41 + 15));
    EXPECT_EQ(dialog.SymbolAt(5, 7), "m\xB2");
    SymbolGrid(&dialog)->setCurrentCell(5, 7);
    // F3 chooses the current cell's symbol and accepts the dialog.
    QTest::keyClick(SymbolGrid(&dialog), Qt::Key_F3);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(chosen, "m\xB2");
  // On accept the cell size and the symbol set are written back, the set being the default one
  // because none was stored.
  EXPECT_EQ(ReadUserModeInteger("TSymbolDlg.Grid.XY", 0, Folder()), 30);
  EXPECT_EQ(ReadUserModeString("TSymbolDlg.ASCII.Chars", "", Folder()), DefaultSymbolSet());
}

TEST_F(SymbolTest, CellSizeIsClampedAndOwnSymbolsAreUsed) {
  struct Case {
    int stored;
    int cell;
  };
  // The stored set is six bytes; the parentheses group "ab" into one symbol, so the symbols are
  // "ab", "c" and the last byte, three in all.
  WriteUserModeString("TSymbolDlg.ASCII.Chars", "(ab)c\x80", Folder());
  // The stored cell size is clamped: 10 gives 20, 80 gives 50, and 35 stays.
  for (const Case c : {Case{10, 20}, Case{80, 50}, Case{35, 35}}) {
    WriteUserModeInteger("TSymbolDlg.Grid.XY", c.stored, Folder());
    TSymbolDlg dialog(nullptr, Folder());
    WhenModalShown([&](QWidget*) {
      EXPECT_EQ(SymbolGrid(&dialog)->columnWidth(0), c.cell);
      EXPECT_EQ(SymbolGrid(&dialog)->columnCount(), 3);  // six bytes
      EXPECT_EQ(dialog.SymbolAt(0, 0), "ab");
      EXPECT_EQ(dialog.SymbolAt(0, 2), "\x80");
      QTest::keyClick(SymbolGrid(&dialog), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  }
}

TEST_F(SymbolTest, EnterDoubleClickAndFertigChoose) {
  struct Case {
    const char* what;
    std::function<void(TSymbolDlg&)> act;
    const char* expected;
  };
  // Enter, the OK button and a double-click all choose the first symbol of the default set;
  // cancelling calls nothing, so chosen stays empty.
  const Case cases[] = {
      {"Enter", [](TSymbolDlg& d) { QTest::keyClick(SymbolGrid(&d), Qt::Key_Return); }, "\x84"},
      {"Fertig", [](TSymbolDlg& d) { QTest::mouseClick(Child<QPushButton>(d, "fok"), Qt::LeftButton); }, "\x84"},
      {"double-click", [](TSymbolDlg& d) { emit SymbolGrid(&d)->cellDoubleClicked(0, 0); }, "\x84"},
      {"Abbruch", [](TSymbolDlg& d) { QTest::mouseClick(Child<QPushButton>(d, "FCancel"), Qt::LeftButton); }, ""},
  };
  for (const Case& c : cases) {
    TSymbolDlg dialog(nullptr, Folder());
    std::string chosen;
    dialog.OnSymbolChosen = [&](const std::string& symbol) { chosen = symbol; };
    WhenModalShown([&](QWidget*) { c.act(dialog); });
    dialog.exec();
    EXPECT_EQ(chosen, c.expected) << c.what;
  }
}

TEST_F(SymbolTest, MenuInsertsTheChosenSymbolThroughTheClipboard) {
  QLineEdit input;
  input.setText(ToQString("Fl\xE4" "che "));
  TTextoxPopupMenu menu;
  menu.SymbolSettingsFolder = Folder();
  menu.PrepareMenu(&input);
  const qsizetype before = input.text().size();
  WhenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<TSymbolDlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Cell (5, 7) holds the same symbol as in the first symbol test; Return chooses it and the
    // menu pastes it into the input.
    SymbolGrid(dialog)->setCurrentCell(5, 7);
    QTest::keyClick(SymbolGrid(dialog), Qt::Key_Return);
  });
  menu.SymbolItem->trigger();
  EXPECT_EQ(FromQString(input.text()), "Fl\xE4" "che m\xB2");
  // The two-byte symbol adds two characters to the input's text.
  EXPECT_EQ(input.text().size(), before + 2);
  // The symbol goes in through the clipboard, which still holds it afterwards.
  EXPECT_EQ(FromQString(QGuiApplication::clipboard()->text()), "m\xB2");
}

TEST(TextPopupMenu, ItemsFollowTheControl) {
  TTextoxPopupMenu menu;
  QStringList captions;
  // Separators are recorded as "-", so the expected list shows where they sit.
  for (const QAction* item : menu.actions()) captions << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(captions, (QStringList{"Ausschneiden", "Kopieren", ToQString("Einf\xFCgen"), "-", "Alles markieren",
                                   ToQString("Symbol einf\xFCgen")}));

  struct Case {
    const char* what;
    bool readOnly;
    bool selected;
    bool cut, copy, paste, symbol;
  };
  // Cut needs an editable control with a selection, copy only a selection, paste and symbol only
  // an editable control; select all is on in every case.
  const Case cases[] = {
      {"editable, no selection", false, false, false, false, true, true},
      {"editable with selection", false, true, true, true, true, true},
      {"read-only with selection", true, true, false, true, false, false},
      {"read-only", true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    QLineEdit input("abc");
    input.setReadOnly(c.readOnly);
    if (c.selected) input.setSelection(0, 2);
    menu.PrepareMenu(&input);
    EXPECT_EQ(menu.CutItem->isEnabled(), c.cut) << c.what;
    EXPECT_EQ(menu.CopyItem->isEnabled(), c.copy) << c.what;
    EXPECT_EQ(menu.PasteItem->isEnabled(), c.paste) << c.what;
    EXPECT_EQ(menu.SymbolItem->isEnabled(), c.symbol) << c.what;
    EXPECT_TRUE(menu.SelectAllItem->isEnabled()) << c.what;
  }
  QPushButton noText;
  // A button is not a text control, so paste and symbol are disabled for it.
  menu.PrepareMenu(&noText);
  EXPECT_FALSE(menu.PasteItem->isEnabled());
  EXPECT_FALSE(menu.SymbolItem->isEnabled());
}

TEST(TextPopupMenu, ItemsActOnTheControl) {
  TTextoxPopupMenu menu;
  QLineEdit input("Wort");
  menu.PrepareMenu(&input);
  // MenuItemClick acts on the control last given to PrepareMenu: select all, cut to the clipboard,
  // then paste twice.
  menu.MenuItemClick(menu.SelectAllItem);
  EXPECT_EQ(input.selectedText(), QStringLiteral("Wort"));
  menu.MenuItemClick(menu.CutItem);
  EXPECT_EQ(input.text(), QString());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Wort"));
  menu.MenuItemClick(menu.PasteItem);
  menu.MenuItemClick(menu.PasteItem);
  EXPECT_EQ(input.text(), QStringLiteral("WortWort"));

  int clicked = 0;
  // Hiding the standard items keeps them in the menu; only ClearMenuItems removes every action and
  // resets the item pointers, as SymbolItem turning null shows.
  menu.SetStandardItemsVisible(false);
  EXPECT_FALSE(menu.CopyItem->isVisible());
  // AddMenuItem stores the tag 7 as the action's data and runs the lambda when the action is
  // triggered.
  QAction* own = menu.AddMenuItem("Eigenes", 7, QIcon(), [&] { ++clicked; });
  own->trigger();
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(own->data().toInt(), 7);
  menu.ClearMenuItems();
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_EQ(menu.SymbolItem, nullptr);
}

}  // namespace
}  // namespace sp
