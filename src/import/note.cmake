# The order's internal note and its workbook links: core, no Qt.
sheetpull_core_library(sp_import_note
  SOURCES notelinks.cpp
  DEPS sp_links sp_support)
