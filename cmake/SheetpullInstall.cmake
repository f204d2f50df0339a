# What "cmake --install" puts in place and the Debian package made of it.
# The programs go together into bin/: the module starts relayhost from its
# own folder, and orderhost starts the module and the relay from its own.
# The samples and the demo scripts go to share/sheetpull (the scripts find
# the samples beside themselves, as in the source tree), the documents to
# share/doc/sheetpull.
include(GNUInstallDirs)

set(_programs relayhost plugreg orderhost xlsdump rulesstore)
if(TARGET sheetpull)
  list(APPEND _programs sheetpull)
endif()
install(TARGETS ${_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sheetpull/samples)
install(PROGRAMS tools/demo/setup tools/demo/host tools/demo/drive
  DESTINATION ${CMAKE_INSTALL_DATADIR}/sheetpull/tools/demo)
# Sourced by drive, not run.
install(FILES tools/demo/xsteps DESTINATION ${CMAKE_INSTALL_DATADIR}/sheetpull/tools/demo)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sheetpull)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "sheetpull developers <sheetpull@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Excel order import module with its host stand-in and tools")
set(CPACK_PACKAGE_DESCRIPTION
  "The sheetpull module imports order lines from a supplier's Excel workbook into an order\nof the host application; relayhost, orderhost, plugreg, xlsdump and rulesstore come with it,\nas do a sample import and its scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: Qt's platform
# plugins, Qt's German texts and a font for the window, sqlite3 for the
# sample's article table.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core, sqlite3")
# The unattended sample import: a virtual display, input and screenshots.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xvfb, openbox, xdotool, x11-apps, x11-utils, netpbm")
include(CPack)
