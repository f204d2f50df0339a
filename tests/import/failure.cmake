sheetpull_test(failure_text_tests
  SOURCES failuretext_test.cpp
  DEPS sp_frame_failuretext sp_import_articles)
if(SHEETPULL_WITH_QT)
  sheetpull_test(failure_box_tests GUI
    SOURCES failurebox_test.cpp
    DEPS sp_import_failurebox sp_testing_gui Qt6::Test)
endif()
