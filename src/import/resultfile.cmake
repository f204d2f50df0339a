# What "Bericht speichern" writes of a check: CSV and .xlsx (libxlsxwriter).
# No Qt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
sheetpull_core_library(sp_import_resultfile
  SOURCES resultfile.cpp
  DEPS sp_import_transfer sp_support PkgConfig::XLSXWRITER)
