/*
 * Turns the data side's font specs and alignments into Qt fonts and alignment flags.
 */
#include "datagrid/ui/qtlook.h"

#include "support/ui/qtext.h"

namespace sp {

QFont QFontOf(const TFontSpec& fontSpec) {
  QFont font(ToQString(fontSpec.Name));
  // A size of zero or below falls back to 8 points.
  font.setPointSize(fontSpec.Size > 0 ? fontSpec.Size : 8);
  font.setBold(fontSpec.Bold);
  font.setItalic(fontSpec.Italic);
  font.setUnderline(fontSpec.Underline);
  return font;
}

Qt::Alignment QtAlignmentOf(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    // Every other alignment, left included, is left and vertically centred.
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace sp
