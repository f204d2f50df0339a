# sheetpull --apply on the samples: lines, report, output forms, exit
# statuses, and nothing written (apply_test.sh). Needs no display.
if(TARGET sheetpull)
  add_test(NAME apply_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/apply_test.sh $<TARGET_FILE:sheetpull> $<TARGET_FILE:rulesstore>
            ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/apply_test)
  set_tests_properties(apply_test PROPERTIES LABELS core SKIP_RETURN_CODE 77)
endif()
