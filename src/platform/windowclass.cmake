# Finding a window by class: the window-class stand-in in the pipe folder, on
# Windows the window system's own FindWindow.
if(WIN32)
  sheetpull_core_library(sp_windowclass SOURCES windowclass_win.cpp DEPS sp_platform)
  target_link_libraries(sp_windowclass PUBLIC user32)
else()
  sheetpull_core_library(sp_windowclass SOURCES windowclass.cpp DEPS sp_localpipe)
endif()
