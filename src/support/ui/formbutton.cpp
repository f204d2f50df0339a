/*
 * Creates a push button owned by its parent, with the given object name and caption, and with
 * auto-default switched off.
 */
#include "support/ui/formbutton.h"

namespace sp {

QPushButton* FormButton(QWidget* parent, const char* objectName, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(objectName));
  button->setAutoDefault(false);
  return button;
}

}  // namespace sp
