# What the user is told of a failure: a German sentence by the error's kind
# and what was being done. No Qt.
sheetpull_core_library(sp_import_failuretext
  SOURCES failuretext.cpp
  DEPS sp_workbook sp_support)
# Its warning box.
if(SHEETPULL_WITH_QT)
  sheetpull_windows_library(sp_import_failurebox
    SOURCES ui/failurebox.cpp
    DEPS sp_import_failuretext sp_support_forms)
endif()
