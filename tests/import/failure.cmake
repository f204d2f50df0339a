sheetpull_test(failure_text_tests
  SOURCES failuretext_test.cpp
  DEPS sp_import_failuretext)
