sheetpull_test(note_links_tests
  SOURCES notelinks_test.cpp
  DEPS sp_import_note)
target_compile_definitions(note_links_tests PRIVATE
  NOTE_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/notes")
sheetpull_fuzz_target(rtfnote_fuzz DEPS sp_import_note)
