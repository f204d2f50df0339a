sheetpull_test(frame_tests
  SOURCES orderlines_test.cpp calcframe_test.cpp orderhead_test.cpp ordersession_test.cpp
  DEPS sp_frame)
sheetpull_fuzz_target(receiveorder_fuzz DEPS sp_frame)
