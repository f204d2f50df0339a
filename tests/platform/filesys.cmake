sheetpull_test(filesys_tests
  SOURCES filesys_test.cpp
  DEPS sp_platform)
