if(SHEETPULL_WITH_QT)
  sheetpull_test(support_forms_tests
    SOURCES messagebox_test.cpp formplacement_test.cpp programchooser_test.cpp
      celleditor_test.cpp workprogress_test.cpp qttranslation_test.cpp
    DEPS sp_support_forms sp_testing_gui Qt6::Test
    GUI)
endif()
