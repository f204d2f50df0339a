# The rules a workbook's layout gets: stored rules recognised by their sheet
# names and header texts, adapted when the layout moved, or proposed. No Qt.
sheetpull_core_library(sp_import_layout
  SOURCES
    ruleheaders.cpp
    ruleadaptation.cpp
    layoutrules.cpp
  DEPS sp_import_proposal sp_import_workbook sp_import_store sp_import_transfer)
