/*
 * Drives the modal message, warning, question and input boxes through their public Show functions
 * and inspects the TFSB_BOX while it is open. Each test registers a callback with WhenModalShown
 * before calling the Show function. The callback reads the box's child widgets by object name,
 * checks text, visibility and heights, and then closes the box with a key, a click or close(),
 * which lets the Show call return its result. Values captured inside the callback are checked
 * after the box returns. The last test uses the client root fixture and a program recorder to
 * check that a clicked file link starts an opener with the file path.
 */
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include "testing/child.h"
#include "testing/guiapp.h"
#include "linksfixture.h"
#include "recorder.h"
#include "support/boxtext.h"
#include "support/opendocument.h"
#include "support/ui/messagebox.h"
#include "support/ui/qtext.h"

namespace sp {
namespace {

using sp::testing::Child;

// Records a failure when the modal widget is not a TFSB_BOX; the result is then null.
TFSB_BOX* Box(QWidget* modal) {
  auto* box = qobject_cast<TFSB_BOX*>(modal);
  EXPECT_NE(box, nullptr);
  return box;
}

// The box's components, by their object names.
QPushButton* Button(const TFSB_BOX* box, const char* name) { return Child<QPushButton>(*box, name); }
QComboBox* Input(const TFSB_BOX* box) { return Child<QComboBox>(*box, "FINPE"); }
TSBHTM* TextLabel(const TFSB_BOX* box) { return Child<TSBHTM>(*box, "TextLabel"); }

// Builds count lines, each ending in CR LF. For example, Lines(2) gives "Zeile 1\r\nZeile 2\r\n".
std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
  return text;
}

TEST(MessageBox, ThirtyLinesShowTwentyOneADottedLineAndTheLast) {
  std::string shown;
  bool closed = false;
  WhenModalShown([&](QWidget* modal) {
    TFSB_BOX* box = Box(modal);
    shown = TextLabel(box)->HTMLText();
    EXPECT_TRUE(TextLabel(box)->text().contains("Zeile 21<br>................<br>Zeile 30"));
    EXPECT_TRUE(Child<QWidget>(*box, "Pmsg")->isVisible());
    EXPECT_FALSE(Child<QWidget>(*box, "Pinput")->isVisible());
    EXPECT_FALSE(Button(box, "FBhelpS")->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Excel-Import"));
    EXPECT_EQ(box->height(), Child<QScrollArea>(*box, "TextArea")->height() + 37);
    QTest::keyClick(box, Qt::Key_X);
    closed = true;
  });
  ShowMessageBox(Lines(30));
  EXPECT_TRUE(closed);
  EXPECT_EQ(shown, FormatBoxText(Lines(30)));
  EXPECT_EQ(shown.find("Zeile 22"), std::string::npos);
}

// Compares the label's pixmap with the style's standard icon rendered at 32x32, so the check
// depends on the drawn pixels.
bool ShowsIcon(const QLabel* picture, QStyle::StandardPixmap which) {
  return picture->pixmap().toImage() == picture->style()->standardIcon(which).pixmap(32, 32).toImage();
}

// The sentence is HTML-escaped and set in bold. Two breaks follow, then the detail in a small grey
// font with each CR LF turned into <br>. A warning shows the warning icon and no help button.
TEST(MessageBox, AWarningShowsTheSentenceAndBelowItTheDetailAsTheyAre) {
  std::string shown;
  bool warning = false;
  WhenModalShown([&](QWidget* modal) {
    TFSB_BOX* box = Box(modal);
    shown = TextLabel(box)->HTMLText();
    warning = ShowsIcon(Child<QLabel>(*box, "PmsgPicture"), QStyle::SP_MessageBoxWarning);
    EXPECT_TRUE(Child<QWidget>(*box, "Pmsg")->isVisible());
    EXPECT_FALSE(Button(box, "FBhelpS")->isVisible());
    EXPECT_TRUE(QTextDocumentFragment::fromHtml(TextLabel(box)->text())
                    .toPlainText()
                    .contains(QString::fromUtf8("Die Datei «a<b>&c.xls» ist beschädigt.")));
    QTest::keyClick(box, Qt::Key_Escape);
  });
  ShowWarningBox(Ansi("Die Datei «a<b>&c.xls» ist beschädigt."), "Damaged compound document\r\nat sector 14");
  EXPECT_TRUE(warning);
  EXPECT_EQ(shown, Ansi("<B>Die Datei «a&lt;b&gt;&amp;c.xls» ist beschädigt.</B><br><br><FONT COLOR=\"#555555\">"
                        "<SMALL>Damaged compound document<br>at sector 14</SMALL></FONT>"));
  // A plain message keeps the information sign.
  WhenModalShown([&](QWidget* modal) {
    // warning is reassigned here, so the true value from the first box cannot make the
    // EXPECT_FALSE below pass by accident.
    warning = ShowsIcon(Child<QLabel>(*Box(modal), "PmsgPicture"), QStyle::SP_MessageBoxWarning);
    EXPECT_TRUE(ShowsIcon(Child<QLabel>(*Box(modal), "PmsgPicture"), QStyle::SP_MessageBoxInformation));
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  ShowMessageBox("Hinweis");
  EXPECT_FALSE(warning);
}

// Each <br> in either case and each CR LF becomes one lowercase <br>, so <BR> followed by CR LF
// gives two breaks.
TEST(MessageBox, BrAndCrLfMixedGiveOneBreakEach) {
  std::string shown;
  WhenModalShown([&](QWidget* modal) {
    shown = TextLabel(Box(modal))->HTMLText();
    QTest::keyClick(modal, Qt::Key_Space);
  });
  ShowMessageBox("eins<br>zwei\r\ndrei<BR>\r\nvier", "", "Titel");
  EXPECT_EQ(shown, "eins<br>zwei<br>drei<br><br>vier");
}

// Modifier keys alone, letters with Control or Shift, and F1 each leave the box open, giving a
// count of seven; the final plain X closes it. Keys go to the focus widget when there is one.
TEST(MessageBox, ModifiersAndF1DoNotCloseButALetterDoes) {
  int stillOpen = 0;
  WhenModalShown([&](QWidget* modal) {
    struct Press {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
    };
    const Press presses[] = {{Qt::Key_Shift, Qt::NoModifier}, {Qt::Key_Shift, Qt::ShiftModifier},
                             {Qt::Key_Control, Qt::ControlModifier}, {Qt::Key_Alt, Qt::AltModifier},
                             {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_X, Qt::ShiftModifier},
                             {Qt::Key_F1, Qt::NoModifier}};
    for (const Press& press : presses) {
      QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, press.key, press.modifiers);
      if (modal->isVisible()) ++stillOpen;
    }
    QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_X);
  });
  ShowMessageBox("Hinweis", "Mehr dazu", "");
  EXPECT_EQ(stillOpen, 7);
}

// Clicking the help button shows the help panel and disables the button, so help can be added only
// once. The box grows by the panel height, which is the help label height plus 5. FB_BREAK2 then
// closes the box.
TEST(MessageBox, HelpGrowsTheBoxOnce) {
  WhenModalShown([&](QWidget* modal) {
    TFSB_BOX* box = Box(modal);
    ASSERT_TRUE(Button(box, "FBhelpS")->isVisible());
    const int before = box->height();
    QTest::mouseClick(Button(box, "FBhelpS"), Qt::LeftButton);
    EXPECT_TRUE(Child<QWidget>(*box, "FP_help")->isVisible());
    EXPECT_FALSE(Button(box, "FBhelpS")->isEnabled());
    EXPECT_EQ(Child<TSBHTM>(*box, "HelpLabel")->HTMLText(), "Erste Hilfe<br>zweite Zeile");
    EXPECT_EQ(Child<QWidget>(*box, "FP_help")->height(), Child<TSBHTM>(*box, "HelpLabel")->height() + 5);
    EXPECT_EQ(box->height(), before + Child<QWidget>(*box, "FP_help")->height());
    QTest::mouseClick(Button(box, "FB_BREAK2"), Qt::LeftButton);
  });
  ShowMessageBox("Meldung", "Erste Hilfe\r\nzweite Zeile");
}

// With the last flag set, the list is a non-editable combo preselected on the item matching the
// default "zweite". The result is the chosen index as text, and Escape, the cancel button or
// closing the window gives "-1".
TEST(InputBox, PickFromListReturnsTheIndexOrMinusOne) {
  const std::vector<std::string> items = {"erste", "zweite", "dritte"};
  struct Case {
    const char* what;
    std::function<void(TFSB_BOX*)> act;
    const char* expected;
  };
  const Case cases[] = {
      {"third item confirmed",
       [](TFSB_BOX* box) {
         Input(box)->setCurrentIndex(2);
         QTest::keyClick(Input(box), Qt::Key_Return);
       },
       "2"},
      {"default item confirmed", [](TFSB_BOX* box) { QTest::mouseClick(Button(box, "FB_IOK"), Qt::LeftButton); }, "1"},
      {"cancelled with Escape", [](TFSB_BOX* box) { QTest::keyClick(Input(box), Qt::Key_Escape); }, "-1"},
      {"cancelled by the button",
       [](TFSB_BOX* box) { QTest::mouseClick(Button(box, "FB_ICANCEL"), Qt::LeftButton); }, "-1"},
      {"closed by the window", [](TFSB_BOX* box) { box->close(); }, "-1"},
  };
  for (const Case& c : cases) {
    // The callback holds the current case by reference, which is valid because it runs during
    // ShowInputBox in the same loop pass.
    WhenModalShown([&](QWidget* modal) {
      TFSB_BOX* box = Box(modal);
      EXPECT_FALSE(Input(box)->isEditable());
      EXPECT_EQ(Input(box)->count(), 3);
      EXPECT_EQ(Input(box)->currentIndex(), 1);
      c.act(box);
    });
    EXPECT_EQ(ShowInputBox("zweite", "Welche?", "", 0, &items, true), c.expected) << c.what;
  }
}

// Free input returns the typed text with spaces trimmed. Escape returns empty text unless the
// cancel button is hidden, in which case it confirms the default. Left and Right move focus
// between the two buttons, and Return on Abbrechen cancels. F1 leaves the box open. With the input
// row, the box is the text area plus 70, which is 33 more than a message box.
TEST(InputBox, FreeInputIsTrimmedAndCancelGivesNothing) {
  struct Case {
    const char* what;
    bool hideCancel;
    std::function<void(TFSB_BOX*)> act;
    const char* expected;
  };
  const Case cases[] = {
      {"Enter confirms", false, [](TFSB_BOX* box) { QTest::keyClick(Input(box), Qt::Key_Return); }, "Vorgabe"},
      {"typed text", false,
       [](TFSB_BOX* box) {
         Input(box)->lineEdit()->selectAll();
         QTest::keyClicks(Input(box)->lineEdit(), "  neu ");
         QTest::keyClick(Input(box)->lineEdit(), Qt::Key_Enter);
       },
       "neu"},
      {"Escape cancels", false, [](TFSB_BOX* box) { QTest::keyClick(Input(box), Qt::Key_Escape); }, ""},
      {"Escape confirms without cancel button", true,
       [](TFSB_BOX* box) {
         EXPECT_FALSE(Button(box, "FB_ICANCEL")->isVisible());
         QTest::keyClick(Input(box), Qt::Key_Escape);
       },
       "Vorgabe"},
      {"Enter on Abbrechen cancels", false,
       [](TFSB_BOX* box) {
         Button(box, "FB_IOK")->setFocus();
         QTest::keyClick(Button(box, "FB_IOK"), Qt::Key_Left);
         EXPECT_EQ(box->focusWidget(), Button(box, "FB_ICANCEL"));
         QTest::keyClick(Button(box, "FB_ICANCEL"), Qt::Key_Right);
         EXPECT_EQ(box->focusWidget(), Button(box, "FB_IOK"));
         QTest::keyClick(Button(box, "FB_IOK"), Qt::Key_Right);
         QTest::keyClick(Button(box, "FB_ICANCEL"), Qt::Key_Return);
       },
       ""},
      {"F1 is swallowed", false,
       [](TFSB_BOX* box) {
         QTest::keyClick(Input(box), Qt::Key_F1);
         EXPECT_TRUE(box->isVisible());
         QTest::keyClick(Input(box), Qt::Key_Return);
       },
       "Vorgabe"},
  };
  for (const Case& c : cases) {
    WhenModalShown([&](QWidget* modal) {
      TFSB_BOX* box = Box(modal);
      EXPECT_TRUE(Input(box)->isEditable());
      EXPECT_TRUE(Child<QWidget>(*box, "Pinput")->isVisible());
      EXPECT_FALSE(Button(box, "FB_HELPI")->isVisible());
      EXPECT_EQ(box->height(), Child<QScrollArea>(*box, "TextArea")->height() + 70);
      EXPECT_EQ(box->focusWidget(), Input(box));
      c.act(box);
    });
    EXPECT_EQ(ShowInputBox("Vorgabe", "Ihr <B>Text</B>:", "", fsBold, nullptr, false, c.hideCancel), c.expected)
        << c.what;
  }
}

// "Ja" has the focus; only "Ja", or Enter on it, answers yes.
TEST(QuestionBox, OnlyJaAnswersYes) {
  struct Case {
    const char* what;
    std::function<void(TFSB_BOX*)> act;
    bool expected;
  };
  // Ja and Nein reuse the input box's OK and cancel buttons. A letter neither answers nor closes
  // the box, and closing the window counts as no.
  const Case cases[] = {
      {"Enter", [](TFSB_BOX* box) { QTest::keyClick(Button(box, "FB_IOK"), Qt::Key_Return); }, true},
      {"Ja clicked", [](TFSB_BOX* box) { QTest::mouseClick(Button(box, "FB_IOK"), Qt::LeftButton); }, true},
      {"Nein clicked", [](TFSB_BOX* box) { QTest::mouseClick(Button(box, "FB_ICANCEL"), Qt::LeftButton); }, false},
      {"Escape", [](TFSB_BOX* box) { QTest::keyClick(Button(box, "FB_IOK"), Qt::Key_Escape); }, false},
      {"Left, then Enter on Nein",
       [](TFSB_BOX* box) {
         QTest::keyClick(Button(box, "FB_IOK"), Qt::Key_Left);
         QTest::keyClick(Button(box, "FB_ICANCEL"), Qt::Key_Return);
       },
       false},
      {"a letter does not answer",
       [](TFSB_BOX* box) {
         QTest::keyClick(Button(box, "FB_IOK"), Qt::Key_X);
         EXPECT_TRUE(box->isVisible());
         QTest::keyClick(Button(box, "FB_IOK"), Qt::Key_Return);
       },
       true},
      {"closed by the window", [](TFSB_BOX* box) { box->close(); }, false},
  };
  for (const Case& c : cases) {
    WhenModalShown([&](QWidget* modal) {
      TFSB_BOX* box = Box(modal);
      EXPECT_EQ(TextLabel(box)->HTMLText(), "Regeln <b>ersetzen</b>?");
      EXPECT_EQ(Button(box, "FB_IOK")->text(), QStringLiteral("Ja"));
      EXPECT_EQ(Button(box, "FB_ICANCEL")->text(), QStringLiteral("Nein"));
      EXPECT_TRUE(Button(box, "FB_ICANCEL")->isVisible());
      EXPECT_FALSE(Input(box)->isVisible());
      EXPECT_FALSE(Button(box, "FB_HELPI")->isVisible());
      EXPECT_FALSE(Child<QWidget>(*box, "Pmsg")->isVisible());
      // No input row: as high as a message box with the same text.
      EXPECT_EQ(box->height(), Child<QScrollArea>(*box, "TextArea")->height() + 37);
      EXPECT_GT(Child<QWidget>(*box, "Pinput")->height(), Child<QWidget>(*box, "Panel3")->geometry().bottom());
      EXPECT_EQ(box->focusWidget(), Button(box, "FB_IOK"));
      EXPECT_EQ(box->windowTitle(), QStringLiteral("Excel-Import"));
      c.act(box);
    });
    EXPECT_EQ(ShowQuestionBox("Regeln <b>ersetzen</b>?"), c.expected) << c.what;
  }
}

// Free input with a list still fills the combo with the items and shows the default text. It
// applies only the italic style, shows up to 20 rows, and uses the given title.
TEST(InputBox, FreeInputOffersTheListAndKeepsTheFontStyle) {
  const std::vector<std::string> items = {"a", "b"};
  WhenModalShown([&](QWidget* modal) {
    TFSB_BOX* box = Box(modal);
    EXPECT_EQ(Input(box)->count(), 2);
    EXPECT_EQ(Input(box)->currentText(), QStringLiteral("frei"));
    EXPECT_TRUE(Input(box)->font().italic());
    EXPECT_FALSE(Input(box)->font().bold());
    EXPECT_EQ(Input(box)->maxVisibleItems(), 20);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Frage"));
    QTest::keyClick(Input(box), Qt::Key_Return);
  });
  EXPECT_EQ(ShowInputBox("frei", "?", "Hilfe", fsItalic, &items, false, false, "Frage"), "frei");
}

TEST(InputBox, ListRowsAlternateTheirBackground) {
  TFSB_BOX box;
  const std::vector<std::string> items = {"gerade", "ungerade"};
  // PrepareInput fills the box without showing it, so the item delegate can be painted directly
  // with no modal loop.
  box.PrepareInput("", "", "", 0, &items, true, false, "");
  QAbstractItemDelegate* delegate = Input(&box)->itemDelegate();
  QStyleOptionViewItem option;
  option.initFrom(Input(&box)->view());
  option.rect = QRect(0, 0, 60, 19);
  // Row 0 is painted white and row 1 in the second colour. The sampled pixel (58, 1) lies inside
  // the 60x19 cell, and each row is 19 pixels high.
  const QColor painted[] = {Qt::white, QColor(0xFE, 0xF5, 0xBC)};
  for (int row = 0; row < 2; ++row) {
    QImage image(60, 19, QImage::Format_RGB32);
    QPainter painter(&image);
    delegate->paint(&painter, option, Input(&box)->model()->index(row, 0));
    painter.end();
    EXPECT_EQ(image.pixelColor(58, 1), painted[row]) << row;
  }
  EXPECT_EQ(delegate->sizeHint(option, Input(&box)->model()->index(0, 0)).height(), 19);
}

class MessageBoxLinks : public TClientRootTest {};

TEST_F(MessageBoxLinks, ClickedLinkOpensTheDocumentAndClosesTheBox) {
  TRecorderPrograms programs(scratch_);
  const std::string file = MakeFile("Kunde A/plan.xls");
  const std::string target = "FILE://" + file;
  bool linkClicked = false;
  WhenModalShown([&](QWidget* modal) {
    TFSB_BOX* box = Box(modal);
    // neither :// nor mailto: - ignored
    emit TextLabel(box)->linkActivated(QStringLiteral("kein Link"));
    EXPECT_TRUE(box->isVisible());
    emit TextLabel(box)->linkActivated(ToQString(target));
    linkClicked = box->LinkClicked;
  });
  ShowMessageBox("Siehe <a href=\"" + target + "\">Plan</a>");
  EXPECT_TRUE(linkClicked);
  // The test waits for the open jobs before it reads the recorder.
  WaitForOpenJobs();
  EXPECT_EQ(programs.Recorded("opener"), (std::vector<std::string>{"opener", "1", file}));
}

}  // namespace
}  // namespace sp
