sheetpull_test(rules_store_tests
  SOURCES layoutkey_test.cpp rulesstore_test.cpp
  DEPS sp_import_store)
sheetpull_fuzz_target(rules_store_fuzz DEPS sp_import_store sp_import_transfer)
