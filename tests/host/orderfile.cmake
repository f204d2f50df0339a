# The order file reader.
sheetpull_test(orderfile_test
  SOURCES orderfile_test.cpp
  DEPS sp_orderhost)
sheetpull_fuzz_target(orderfile_fuzz DEPS sp_orderhost)
# The map built from an order file and what is read from a returned one.
sheetpull_test(ordermapbuild_test
  SOURCES ordermapbuild_test.cpp
  DEPS sp_orderhost)
