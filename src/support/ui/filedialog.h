// The module's file dialogs: Qt's own dialog (the same on every desktop) with
// German labels, whatever translations the system has.
// GUI thread only.
#pragma once

#include <QFileDialog>

namespace sp {

// A dialog for opening one existing file or saving one, `title` its caption,
// owned by `parent`.
QFileDialog* NewFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title);

}  // namespace sp
