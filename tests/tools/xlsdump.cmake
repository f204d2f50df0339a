# xlsdump on the workbook fixtures: output, error texts, exit status.
add_test(NAME xlsdump_test
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xlsdump_test.sh $<TARGET_FILE:xlsdump>
          ${PROJECT_SOURCE_DIR}/tests/workbook/fixtures ${CMAKE_CURRENT_SOURCE_DIR}/xlsdump)
set_tests_properties(xlsdump_test PROPERTIES LABELS core ENVIRONMENT "SP_EMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
# Every workbook the tests and fuzzers hold, within 1 GiB: data or an error text.
# Not under the sanitizers: their shadow memory needs far more address space.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_test(NAME xlsdump_bounded_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xlsdump_bounded_test.sh $<TARGET_FILE:xlsdump>
            ${PROJECT_SOURCE_DIR}/tests/workbook/fixtures ${PROJECT_SOURCE_DIR}/tests/workbook/corpus/msexcel
            ${PROJECT_SOURCE_DIR}/tests/workbook/corpus/compound ${PROJECT_SOURCE_DIR}/samples)
  set_tests_properties(xlsdump_bounded_test PROPERTIES LABELS core
    ENVIRONMENT "SP_EMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
endif()
