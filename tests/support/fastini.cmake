sheetpull_test(fastini_tests
  SOURCES fastini_test.cpp
  DEPS sp_support)

sheetpull_fuzz_target(fastini_fuzz DEPS sp_support)
