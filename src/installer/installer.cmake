# The module installer: registration in the host's INI files and the plugreg
# program. Core only: no Qt, nothing of the module's windows.
# The profile functions are the system's own on Windows (profileini_win.cpp).
if(WIN32)
  set(sp_profileini profileini_win.cpp)
else()
  set(sp_profileini profileini.cpp)
endif()
sheetpull_core_library(sp_installer
  SOURCES ${sp_profileini} profileini_shared.cpp registration.cpp cursorfiles.cpp
  DEPS sp_support)

add_executable(plugreg plugreg_main.cpp)
target_compile_options(plugreg PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(plugreg PRIVATE sp_installer)
