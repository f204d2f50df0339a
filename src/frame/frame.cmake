# The module frame's core: the order's life cycle without a window.
sheetpull_core_library(sp_frame
  SOURCES
    commandline.cpp
    hostchannel.cpp
    calcframe.cpp
    orderhead.cpp
    orderlines.cpp
    orderlinestable.cpp
    ordersession.cpp
    testhooks.cpp
  DEPS sp_datamap sp_datagrid_data sp_hostlink sp_windowclass sp_formlogic sp_links sp_frame_failuretext)
