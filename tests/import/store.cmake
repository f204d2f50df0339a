sheetpull_test(rules_store_tests
  SOURCES layoutkey_test.cpp rulesstore_test.cpp
  DEPS sp_import_store)
