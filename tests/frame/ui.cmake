if(SHEETPULL_WITH_QT)
  sheetpull_test(frame_forms_test GUI
    SOURCES forms_test.cpp
    DEPS sp_import_forms sp_testing_gui)
endif()
