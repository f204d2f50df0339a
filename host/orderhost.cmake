# The host order application's stand-in: its order file, the map it builds,
# the report of what came back, and the program that drives the module.
sheetpull_core_library(sp_orderhost
  SOURCES orderfile.cpp
  DEPS sp_support sp_platform)
target_include_directories(sp_orderhost PUBLIC "${PROJECT_SOURCE_DIR}")
