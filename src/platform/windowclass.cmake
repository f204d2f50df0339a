# Finding a window by class: the window-class stand-in in the pipe folder.
sheetpull_core_library(sp_windowclass
  SOURCES windowclass.cpp
  DEPS sp_localpipe)
