/*
 * The module's main window. The constructor sets fixed window flags, a minimum size of 550×300, a
 * designed size of 789×355 and a 9-point font, then applies the stored position. Closing runs the
 * frame's chain, which saves under SettingsName, and then saves a second time under the form's own
 * name.
 */
#include "frame/ui/ffunction1.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include "support/files.h"
#include "support/ui/formplacement.h"

namespace sp {

namespace {

constexpr int kMinimumWidth = 550;
constexpr int kMinimumHeight = 300;
constexpr int kClientWidth = 789;
constexpr int kClientHeight = 355;
constexpr int kFontPoints = 9;

// Tahoma where it is installed, else the system's sans-serif.
QFont FormFont() {
  QFont font(QStringLiteral("Tahoma"), kFontPoints);
  // QFontInfo reports the family that was actually matched, so a different name means Tahoma is
  // not installed.
  if (QFontInfo(font).family().compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) != 0) {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(kFontPoints);
  }
  return font;
}

}  // namespace

TFFunction1::TFFunction1(const TModuleArguments& arguments, QWidget* parent)
    : TCalcBasisPipeClass(arguments, parent) {
  setObjectName(QStringLiteral("FFunction1"));
  // These flags replace all earlier ones, including the stay-on-top flag set by TCustomCalc, which
  // is listed again here.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kClientWidth, kClientHeight);
  setFont(FormFont());
  RestorePosition();  // the stored size wins over the designed one
}

void TFFunction1::FormCloseQuery() {
  TCalcBasisPipeClass::FormCloseQuery();
  // Saved after the base chain, so both stored names end up holding the position at closing.
  SaveFormPosition(this, ProgramFolder(), "_DAZIRAZAORTDLL", -1, false);
}

}  // namespace sp
