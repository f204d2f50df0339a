# The workbook the import has open: its reader, texts and layout key. No Qt.
sheetpull_core_library(sp_import_workbook
  SOURCES importworkbook.cpp
  DEPS sp_import_store sp_import_transfer sp_workbook)
