# The import's core under the form: receiving and saving an order, the open
# workbook and the rule grid's editing commands.
sheetpull_test(import_session_tests
  SOURCES
    session_test.cpp
    ruleediting_test.cpp
  DEPS sp_import_session)
target_compile_definitions(import_session_tests PRIVATE
  WORKBOOK_FIXTURES="${PROJECT_SOURCE_DIR}/tests/workbook/fixtures")
