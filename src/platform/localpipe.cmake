# Message-mode local pipes for the host link and the relay: Unix domain
# sockets, on Windows the system's named pipes.
if(WIN32)
  sheetpull_core_library(sp_localpipe
    SOURCES localpipe_shared.cpp localpipe_win.cpp pipeend_win.cpp pipewait_win.cpp
    DEPS sp_platform)
else()
  sheetpull_core_library(sp_localpipe
    SOURCES localpipe_shared.cpp localpipe.cpp pipewait.cpp
    DEPS sp_platform)
endif()
