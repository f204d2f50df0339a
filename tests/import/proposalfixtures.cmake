# The rule proposal on supplier workbooks written by independent programs,
# against the order lines each should give (fixtures/proposal/NOTES.md).
sheetpull_test(import_proposal_fixture_tests
  SOURCES proposalfixtures_test.cpp
  DEPS sp_import_proposal sp_import_session)
target_compile_definitions(import_proposal_fixture_tests PRIVATE
  PROPOSAL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/proposal")
