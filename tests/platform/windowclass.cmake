sheetpull_test(windowclass_test
  SOURCES windowclass_test.cpp
  DEPS sp_windowclass)
