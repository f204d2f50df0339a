# The import form's core: the open workbook, the rule grid's editing commands
# and the import's side of receiving and saving an order. No Qt.
sheetpull_core_library(sp_import_session
  SOURCES
    ruleediting.cpp
    rulehistory.cpp
    importsession.cpp
  DEPS sp_import_layout sp_import_workbook sp_import_transfer sp_import_store sp_import_note sp_import_articles sp_frame sp_workbook)
