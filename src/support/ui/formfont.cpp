/*
 * Builds Tahoma at the given size. When Qt resolves it to another family, it uses the system's
 * general font at that size instead, bold on request.
 */
#include "support/ui/formfont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace sp {

QFont TahomaFont(int points, bool bold) {
  QFont font(QStringLiteral("Tahoma"), points);
  if (QFontInfo(font).family().compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) != 0) {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(points);
  }
  font.setBold(bold);
  return font;
}

}  // namespace sp
