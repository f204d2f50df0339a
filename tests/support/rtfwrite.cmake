sheetpull_test(rtfwrite_tests
  SOURCES rtfwrite_test.cpp
  DEPS sp_support)
