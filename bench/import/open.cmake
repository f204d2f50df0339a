# Opening a 65,000-row workbook in the import form until its first sheet is
# shown, against the reader's load alone, and the module's peak memory.
if(SHEETPULL_WITH_QT)
  add_executable(open_bench open_bench.cpp)
  target_compile_options(open_bench PRIVATE ${SHEETPULL_WARNINGS})
  target_link_libraries(open_bench PRIVATE sp_import_forms)
endif()
