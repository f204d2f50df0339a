sheetpull_test(files_tests
  SOURCES files_test.cpp texttools_test.cpp
  DEPS sp_support)
