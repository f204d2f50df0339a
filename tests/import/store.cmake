# Saves many entries into a rules store or pairings: a real second writer for the tests.
add_executable(store_writer storewriter.cpp)
target_compile_options(store_writer PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(store_writer PRIVATE sp_import_store)

sheetpull_test(rules_store_tests
  SOURCES layoutkey_test.cpp rulesstore_test.cpp pairingstore_test.cpp
  DEPS sp_import_store)
target_compile_definitions(rules_store_tests PRIVATE SP_STORE_WRITER_PATH="$<TARGET_FILE:store_writer>")
add_dependencies(rules_store_tests store_writer)
sheetpull_fuzz_target(rulesstore_fuzz DEPS sp_import_store sp_import_transfer)
sheetpull_fuzz_target(pairingstore_fuzz DEPS sp_import_store)
