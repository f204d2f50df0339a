# The import's core under the form: receiving and saving an order, the open
# workbook and the rule grid's editing commands.
sheetpull_test(import_session_tests
  SOURCES
    session_test.cpp
    ruleediting_test.cpp
    rulehistory_test.cpp
  DEPS sp_import_session sp_import_workbook_fixture SQLite::SQLite3)
target_compile_definitions(import_session_tests PRIVATE
  WORKBOOK_FIXTURES="${PROJECT_SOURCE_DIR}/tests/workbook/fixtures"
  PROPOSAL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/proposal")

if(SHEETPULL_WITH_QT)
  sheetpull_test(import_sheetview_test GUI
    SOURCES sheetview_test.cpp
    DEPS sp_import_forms sp_import_workbook_fixture sp_testing_gui Qt6::Test)
  sheetpull_test(import_form_test GUI ONE_AT_A_TIME
    SOURCES form_test.cpp
    DEPS sp_import_forms sp_testing_gui Qt6::Test)
  target_compile_definitions(import_form_test PRIVATE
    WORKBOOK_FIXTURES="${PROJECT_SOURCE_DIR}/tests/workbook/fixtures" SAMPLES="${PROJECT_SOURCE_DIR}/samples"
    PROPOSAL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/import/fixtures/proposal")
endif()
