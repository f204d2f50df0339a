# The module frame's core: the order's life cycle without a window.
sheetpull_core_library(sp_frame
  SOURCES
    orderlines.cpp
  DEPS sp_datamap sp_datagrid_data)
