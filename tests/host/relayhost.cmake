# The relay as a process: broadcast, robustness, lifetime.
sheetpull_test(relayhost_test PIPES
  SOURCES relayhost_test.cpp
  DEPS sp_platform sp_sharedsection)
