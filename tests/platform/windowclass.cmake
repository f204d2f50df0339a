# The window-class stand-in (a file), on Windows the window system's classes.
sheetpull_test(windowclass_test
  SOURCES windowclass_test.cpp
  DEPS sp_windowclass)
