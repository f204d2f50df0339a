# These cases test the socket stand-in of the named pipe (its private folder,
# stale sockets, the length framing, eventfd events); Windows has the real
# pipes, which the host link's and the relay's tests exercise there.
if(NOT WIN32)
  sheetpull_test(localpipe_test
    SOURCES localpipe_test.cpp
    DEPS sp_localpipe)
endif()
# The one wait of the pipe worker and the relay, on both platforms.
sheetpull_test(pipewait_tests
  SOURCES pipewait_test.cpp
  DEPS sp_localpipe)
