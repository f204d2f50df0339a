sheetpull_test(batch_pipe_tests
  SOURCES batchpipe_test.cpp
  DEPS sp_support)
