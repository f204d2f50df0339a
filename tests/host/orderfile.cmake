# The order file reader.
sheetpull_test(orderfile_test
  SOURCES orderfile_test.cpp
  DEPS sp_orderhost)
sheetpull_fuzz_target(order_file_fuzz DEPS sp_orderhost)
