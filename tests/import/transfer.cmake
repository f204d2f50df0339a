# In-memory workbooks for the transfer tests and the fuzz target.
add_library(sp_import_workbook_fixture STATIC workbookfixture.cpp)
target_include_directories(sp_import_workbook_fixture PUBLIC "${PROJECT_SOURCE_DIR}/tests")
target_compile_options(sp_import_workbook_fixture PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(sp_import_workbook_fixture PUBLIC sp_import_transfer)

sheetpull_test(import_transfer_tests
  SOURCES
    sourceitems_test.cpp
    rulegrid_test.cpp
    transfer_test.cpp
    numbers_test.cpp
    rulemarks_test.cpp
  DEPS sp_import_workbook_fixture)
sheetpull_fuzz_target(evaluatesource_fuzz DEPS sp_import_workbook_fixture)
sheetpull_fuzz_target(numbertext_fuzz DEPS sp_import_transfer)

sheetpull_test(import_resultfile_tests
  SOURCES resultfile_test.cpp
  DEPS sp_import_resultfile sp_workbook)
