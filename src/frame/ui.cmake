# The frame's forms.
if(SHEETPULL_WITH_QT)
  sheetpull_windows_library(sp_frame_forms
    SOURCES
      ui/calcforms.cpp
      ui/moduleapp.cpp
    DEPS sp_frame sp_support_forms)
endif()
