sheetpull_test(settings_tests
  SOURCES settings_test.cpp
  DEPS sp_support)
