# The process tests drive /bin/sh and POSIX signals; the Windows build runs
# the others.
if(WIN32)
  set(platform_test_sources stream_test.cpp dispatcher_test.cpp)
else()
  set(platform_test_sources stream_test.cpp dispatcher_test.cpp process_test.cpp)
endif()
sheetpull_test(platform_tests
  SOURCES ${platform_test_sources}
  DEPS sp_platform)
