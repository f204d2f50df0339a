# Termination signals as a readable descriptor for an event loop.
sheetpull_core_library(sp_termination
  SOURCES termination.cpp
  DEPS sp_platform)
