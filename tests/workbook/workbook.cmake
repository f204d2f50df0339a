# Tests of the workbook reading: the cell model, the compound-document
# reader and the BIFF readers.
sheetpull_test(workbook_tests
  SOURCES
    cellmodel_test.cpp
    compoundfile_test.cpp
    msexcel_test.cpp
    numberformatkind_test.cpp
    numberformattext_test.cpp
    fixtures_test.cpp
    formattedfixtures_test.cpp
    msexcelx_test.cpp
    csvworkbook_test.cpp
    csvfields_test.cpp
    sharedfields_test.cpp
    opendocumentsheets_test.cpp
    readerchoice_test.cpp
    xmlstream_test.cpp
    biffbuilder.cpp
    sheetdump.cpp
  DEPS sp_workbook)
target_compile_definitions(workbook_tests PRIVATE
  WORKBOOK_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")

