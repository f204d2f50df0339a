# The import's transfer core: the rules as plain data and the rule grid's
# columns, the sheets' cell texts, source lists, the order lines and the
# transfer itself. No Qt.
sheetpull_core_library(sp_import_transfer
  SOURCES
    importrules.cpp
    rulegrid.cpp
    sheettexts.cpp
    sourceitems.cpp
    transferlines.cpp
    transfer.cpp
    transferreport.cpp
    numbertext.cpp
    resulttables.cpp
    rulemarks.cpp
    rulestable.cpp
  DEPS sp_frame sp_workbook sp_datagrid_data sp_support)
