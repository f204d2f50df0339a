/*
 * Checks that InstallQtGerman makes Qt's own texts German while the default locale is English. It
 * uses two texts the module does not set itself: the Cancel button of a button box and the
 * new-folder tooltip of a file dialog. After the check the translator is removed and deleted and
 * the system locale is restored, so later tests see Qt's English texts again.
 */
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/ui/filedialog.h"
#include "support/ui/qttranslation.h"

namespace sp {
namespace {

std::string CancelText() {
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  // The mnemonic ampersand is removed so the plain label can be compared.
  return buttons.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString();
}

std::string NewFolderTip() {
  std::unique_ptr<QFileDialog> dialog(NewFileDialog(nullptr, QFileDialog::AcceptOpen, QStringLiteral("Öffnen")));
  auto* button = dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
  // Returns an empty string when the button is not found, so a missing button fails the comparison
  // instead of dereferencing null.
  return button ? button->toolTip().toStdString() : std::string();
}

// Qt's texts that the module does not set itself turn German, whatever the
// process's locale is.
TEST(QtTranslation, QtsOwnTextsTurnGerman) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(CancelText(), "Cancel");
  // Read before the translator is installed; the dialog's texts are taken when it is built.
  const std::string englishTip = NewFolderTip();
  QTranslator* translator = InstallQtGerman();
  ASSERT_NE(translator, nullptr) << "qtbase_de.qm is missing (qt6-translations-l10n)";
  EXPECT_EQ(CancelText(), "Abbrechen");
  EXPECT_EQ(englishTip, "Create New Folder");
  EXPECT_EQ(NewFolderTip(), "Neuen Ordner erstellen");
  QCoreApplication::removeTranslator(translator);
  delete translator;
  QLocale::setDefault(QLocale::system());
}

}  // namespace
}  // namespace sp
