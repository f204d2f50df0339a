sheetpull_test(rtftext_tests
  SOURCES rtftext_test.cpp
  DEPS sp_support)
sheetpull_fuzz_target(rtftext_fuzz DEPS sp_support)
