// The forms' font: Tahoma, as the windows were designed for, where it is
// installed, else the system's sans-serif at the same size (Tahoma is seldom
// there on Linux, and Qt's own substitute for a missing family can be a serif).
// REQUIRES: a QGuiApplication exists.
#pragma once

#include <QFont>

namespace sp {

QFont TahomaFont(int points, bool bold = false);

}  // namespace sp
