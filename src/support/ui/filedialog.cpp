/*
 * Creates a non-native Qt file dialog owned by its parent. Open mode accepts only one existing
 * file, and save mode accepts any name. The folder, name, type and both button labels are set in
 * German, and the dialog starts at 860 by 520 pixels.
 */
#include "support/ui/filedialog.h"

namespace sp {

QFileDialog* NewFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title) {
  auto* dialog = new QFileDialog(parent, title);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(mode);
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
  dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
  dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
  dialog->setLabelText(QFileDialog::Accept, mode == QFileDialog::AcceptOpen ? QString::fromUtf8("Öffnen")
                                                                            : QStringLiteral("Speichern"));
  dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
  // Qt's default leaves names, types and dates cut in the details view.
  dialog->resize(860, 520);
  return dialog;
}

}  // namespace sp
