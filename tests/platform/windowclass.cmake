# The window-class stand-in is a file; on Windows it is FindWindow.
if(NOT WIN32)
  sheetpull_test(windowclass_test
    SOURCES windowclass_test.cpp
    DEPS sp_windowclass)
endif()
