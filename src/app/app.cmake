# The sheetpull program: its entry, which picks the batch run or the window
# from the command line and wires the windows to the host link. It goes to
# bin/ of the build folder, beside relayhost, which it starts from its own folder.
if(SHEETPULL_WITH_QT)
  add_executable(sheetpull main.cpp)
  target_compile_options(sheetpull PRIVATE ${SHEETPULL_WARNINGS})
  target_link_libraries(sheetpull PRIVATE sp_import_forms sp_import_batch)
  set_target_properties(sheetpull PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
endif()
