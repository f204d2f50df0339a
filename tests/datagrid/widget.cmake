if(SHEETPULL_WITH_QT)
  sheetpull_test(datagrid_widget_tests
    SOURCES widget_test.cpp
    DEPS sp_datagrid sp_testing_gui Qt6::Test
    GUI)
endif()
