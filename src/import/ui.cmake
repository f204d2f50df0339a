# The import form TFFunction1 and the sheet preview: the module's main window.
if(SHEETPULL_WITH_QT)
  sheetpull_windows_library(sp_import_forms
    SOURCES
      ui/sheetview.cpp
      ui/resultview.cpp
      ui/articlepicker.cpp
      ui/importwindow.cpp
    DEPS sp_import_session sp_import_resultfile sp_import_failurebox sp_frame_forms sp_datagrid sp_support_forms)
endif()
