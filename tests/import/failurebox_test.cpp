/*
 * Tests the warning box shown for a failed workbook or article table. WhatTheBoxShows arms a
 * handler for the next modal dialog and then runs the code that shows it. The handler reads the
 * box's text as plain text, compares its picture with the standard 32-pixel warning icon, and
 * closes it with Escape.
 */
#include "import/ui/failurebox.h"

#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include "platform/filesys.h"
#include "support/ui/messagebox.h"
#include "support/ui/qtext.h"
#include "testing/child.h"
#include "testing/guiapp.h"
#include "testing/scratchfolder.h"
#include "workbook/readerchoice.h"

namespace sp {
namespace {

using sp::testing::Child;

// What the box shows: its text as plain text, and whether under the warning sign.
struct TShown {
  QString text;
  bool warning = false;
};

// The handler is armed before show() runs because the modal box must be read and closed while
// show() is still waiting on it.
TShown WhatTheBoxShows(const std::function<void()>& show) {
  TShown shown;
  WhenModalShown([&](QWidget* modal) {
    auto* box = qobject_cast<TFSB_BOX*>(modal);
    ASSERT_NE(box, nullptr);
    shown.text = QTextDocumentFragment::fromHtml(Child<TSBHTM>(*box, "TextLabel")->text()).toPlainText();
    shown.warning = Child<QLabel>(*box, "PmsgPicture")->pixmap().toImage() ==
                    box->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32).toImage();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  show();
  return shown;
}

// A damaged workbook as the reader reports it: the German sentence with the
// file's name, the reader's English text below it.
TEST(FailureBox, ADamagedWorkbook) {
  // Eight fixed leading bytes, padded with 0xFF to 1536 bytes, make a file the reader rejects. The
  // box shows the German sentence with the path first and the reader's own text last.
  TScratchFolder scratch;
  const std::string file = scratch / "Angebot.xls";
  std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  bytes.resize(1536, '\xFF');
  ASSERT_EQ(ReplaceFileContent(file, bytes), 0);
  std::string detail;
  const TShown shown = WhatTheBoxShows([&] {
    try {
      CreateReaderFor(file)->LoadFromFile(file);
      ADD_FAILURE() << "the damaged file loaded";
    } catch (const std::exception& error) {
      detail = error.what();
      ShowWorkbookFailure(error, file);
    }
  });
  EXPECT_TRUE(shown.warning);
  EXPECT_TRUE(shown.text.startsWith(QString::fromUtf8("Die Datei «") + ToQString(file) +
                                    QString::fromUtf8("» ist beschädigt und kann nicht gelesen werden.")))
      << shown.text.toStdString();
  EXPECT_FALSE(detail.empty());
  EXPECT_TRUE(shown.text.endsWith(ToQString(detail))) << shown.text.toStdString();
}

// For the article-table action, the box names the given path in its own sentence and ends with the
// error's text.
TEST(FailureBox, TheArticleTableByWhatWasBeingDone) {
  const TShown shown =
      WhatTheBoxShows([] { ShowFailure(std::runtime_error("no such table: artikelmain"), TFailureAction::ReadArticles, "/d/artikelmain.db"); });
  EXPECT_TRUE(shown.warning);
  EXPECT_TRUE(shown.text.startsWith(QString::fromUtf8("Die Artikeltabelle «/d/artikelmain.db» kann nicht gelesen werden.")))
      << shown.text.toStdString();
  EXPECT_TRUE(shown.text.endsWith(QStringLiteral("no such table: artikelmain")));
}

}  // namespace
}  // namespace sp
