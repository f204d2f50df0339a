# The frame's forms and the sheetpull program. The program goes to bin/ of
# the build folder, beside relayhost, which it starts from its own folder.
if(SHEETPULL_WITH_QT)
  sheetpull_windows_library(sp_frame_forms
    SOURCES
      ui/calcforms.cpp
      ui/moduleapp.cpp
    DEPS sp_frame sp_support_forms)
  add_executable(sheetpull main.cpp)
  target_compile_options(sheetpull PRIVATE ${SHEETPULL_WARNINGS})
  target_link_libraries(sheetpull PRIVATE sp_import_forms sp_import_batch)
  set_target_properties(sheetpull PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
endif()
