# The warning box of a failure (the sentence comes from frame/failuretext).
if(SHEETPULL_WITH_QT)
  sheetpull_windows_library(sp_import_failurebox
    SOURCES ui/failurebox.cpp
    DEPS sp_frame_failuretext sp_support_forms)
endif()
