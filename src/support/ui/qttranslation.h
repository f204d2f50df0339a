// Qt's own texts (the standard buttons, the file dialog's views and context
// menus, the text edits' menus) in German. The module is a German program,
// so the user's locale does not choose: Qt's German catalogue
// "qtbase_de.qm" from Qt's translations folder
// (QLibraryInfo::TranslationsPath; Debian's qt6-translations-l10n) is
// installed whatever the locale says. Number and date formats are not
// touched; they come from the regional settings (support/formatting.h).
//
// GUI thread only. REQUIRES: a QCoreApplication exists.
#pragma once

class QTranslator;

namespace sp {

// Installs the catalogue; the translator belongs to the application object.
// Returns it, or nullptr (nothing installed, Qt stays English) when the
// catalogue is missing or unreadable.
QTranslator* InstallQtGerman();

}  // namespace sp
