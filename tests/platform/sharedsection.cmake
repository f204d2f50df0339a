# These cases test the shm stand-in (the object's name and rights, fork);
# on Windows the mapping is tested through the section stream and the host.
if(NOT WIN32)
  sheetpull_test(sharedsection_tests
    SOURCES sharedsection_test.cpp
    DEPS sp_sharedsection)
endif()
