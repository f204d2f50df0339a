/*
 * Loads Qt's German "qtbase" catalogue for the Germany locale from Qt's translations folder and
 * installs it; if loading or installing fails, the translator is deleted and nullptr is returned.
 */
#include "support/ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sp {

QTranslator* InstallQtGerman() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace sp
