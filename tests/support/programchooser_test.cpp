/*
 * Tests the Qt program chooser. A choice counts as requested only while the right Ctrl key is
 * held; the chooser follows key events even when they are sent to an unrelated widget.
 * ChooseProgram opens a file dialog at the given start folder with two name filters. On acceptance
 * it returns true and passes on the selected file; on cancel it returns false and leaves the
 * output string untouched.
 */
#include <QFileDialog>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "testing/guiapp.h"
#include "linksfixture.h"
#include "support/ui/programchooser.h"

namespace sp {
namespace {

// The native virtual key `symbol` is the only thing that tells left from right Ctrl. The Ctrl
// modifier is set only for presses, as in a real release.
void SendControl(QWidget* to, QEvent::Type type, quint32 symbol) {
  QKeyEvent event(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier, 0, symbol,
                  0);
  QApplication::sendEvent(to, &event);
}

TEST(ProgramChooser, OnlyTheRightCtrlKeyAsks) {
  TQtProgramChooser chooser;
  QWidget window;
  EXPECT_FALSE(chooser.ChoiceRequested());
  SendControl(&window, QEvent::KeyPress, 0xFFE3);  // left Ctrl
  EXPECT_FALSE(chooser.ChoiceRequested());
  // Per the test's name, this is the right Ctrl key, so only it turns the request on, and its
  // release turns it off again.
  SendControl(&window, QEvent::KeyPress, 0xFFE4);
  EXPECT_TRUE(chooser.ChoiceRequested());
  SendControl(&window, QEvent::KeyRelease, 0xFFE4);
  EXPECT_FALSE(chooser.ChoiceRequested());
}

class ProgramChooserDialog : public TClientRootTest {};

TEST_F(ProgramChooserDialog, PicksAFileOrCancels) {
  const std::string program = MakeFile("tools/sheets");
  TQtProgramChooser chooser;
  struct Case {
    bool accept;
    bool result;
  };
  // One pass accepts and one cancels. Each pass registers its own handler, which acts on the modal
  // dialog once it is shown.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    QString shownFolder;
    WhenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      shownFolder = dialog->directory().absolutePath();
      EXPECT_EQ(dialog->nameFilters().size(), 2);
      if (c.accept) {
        dialog->selectFile(QString::fromUtf8(program.c_str()));
        QMetaObject::invokeMethod(dialog, "accept");
      } else {
        dialog->reject();
      }
    });
    std::string chosen = "unchanged";
    // The start folder is given with a trailing slash, and the dialog shows it without one.
    EXPECT_EQ(chooser.ChooseProgram("", Scratch("tools/"), chosen), c.result);
    EXPECT_EQ(chosen, c.accept ? program : "unchanged");
    EXPECT_EQ(shownFolder, QString::fromUtf8(Scratch("tools").c_str()));
  }
}

}  // namespace
}  // namespace sp
