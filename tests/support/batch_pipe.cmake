sheetpull_test(batch_pipe_tests
  SOURCES batch_pipe_test.cpp
  DEPS sp_support)
