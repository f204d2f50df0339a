# What the user is told of a failure: a German sentence by the error's kind
# and what was being done. No Qt.
sheetpull_core_library(sp_frame_failuretext
  SOURCES failuretext.cpp
  DEPS sp_workbook sp_support)
