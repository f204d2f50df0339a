// The forms' push button. It carries the system's component name as its
// object name ("fopen", "FB_IOK"), by which tests and tools find it, and never
// becomes a dialog's default button on focus: the forms decide themselves
// what Return does. Owned by `parent`. GUI thread only.
#pragma once

#include <QPushButton>
#include <QString>

namespace sp {

QPushButton* FormButton(QWidget* parent, const char* objectName, const QString& caption);

}  // namespace sp
