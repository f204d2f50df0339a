sheetpull_test(frame_tests
  SOURCES orderlines_test.cpp
  DEPS sp_frame)
