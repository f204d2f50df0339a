# The rules a workbook's layout gets: header texts kept with stored rules,
# rules following their headers, and the choice among a layout's entries.
sheetpull_test(import_layout_tests
  SOURCES layout_test.cpp
  DEPS sp_import_layout sp_import_workbook_fixture)
sheetpull_fuzz_target(ruleadaptation_fuzz DEPS sp_import_layout sp_import_workbook_fixture)
sheetpull_test(import_layout_rules_tests
  SOURCES layoutrules_test.cpp
  DEPS sp_import_layout)
target_compile_definitions(import_layout_rules_tests PRIVATE
  PROPOSAL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/proposal")
