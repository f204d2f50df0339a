# The data grid widget (Qt Widgets) on the data side.
if(SHEETPULL_WITH_QT)
  sheetpull_windows_library(sp_datagrid
    SOURCES
      ui/qtlook.cpp
      ui/inplaceeditors.cpp
      ui/itemmodel.cpp
      ui/celldelegate.cpp
      ui/datagrid.cpp
    DEPS sp_datagrid_data sp_support_ui)
endif()
