// A widget of a form found by its object name (the system's component name),
// as tests reach the widgets the forms hold privately.
//
// Child<T>(parent, name) is the first descendant of `parent` with that object
// name that is a T (by dynamic_cast, so classes without Q_OBJECT are found
// too). It never returns nullptr: a missing widget throws, which fails the
// test with the name it looked for instead of a crash somewhere later.
#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

namespace sp::testing {

template <typename T>
T* Child(const QObject& parent, const char* name) {
  for (QObject* found : parent.findChildren<QObject*>(QString::fromLatin1(name)))
    if (auto* child = dynamic_cast<T*>(found)) return child;
  throw std::logic_error("no child \"" + std::string(name) + "\" of the asked type below \"" +
                         parent.objectName().toStdString() + "\"");
}

}  // namespace sp::testing
