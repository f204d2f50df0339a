# The module's window driven end to end on a virtual display with real input
# events (window_test.sh), the rules proposed for a workbook with nothing
# stored (window_propose_test.sh), screenshots of every tab, the editor box and
# the open dialog at the designed size and maximised with the checks they
# allow (window_shots_test.sh), and the sample import with the offer as
# .xlsx and .csv (demo_formats_test.sh); skipped where the display programs
# are missing.
if(TARGET sheetpull)
  add_test(NAME window_e2e
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window_test.sh ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/window_e2e)
  # Alone: each brings its own display, relay and window, and under a
  # parallel test run focus and timing become a matter of luck.
  set_tests_properties(window_e2e PROPERTIES LABELS gui SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
  add_test(NAME window_propose_e2e
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window_propose_test.sh ${PROJECT_BINARY_DIR}
      ${CMAKE_CURRENT_BINARY_DIR}/window_propose_e2e)
  set_tests_properties(window_propose_e2e PROPERTIES LABELS gui SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
  add_test(NAME window_shots_e2e
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window_shots_test.sh ${PROJECT_BINARY_DIR}
      ${CMAKE_CURRENT_BINARY_DIR}/window_shots_e2e)
  set_tests_properties(window_shots_e2e PROPERTIES LABELS gui SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)
  add_test(NAME demo_formats_e2e
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/demo_formats_test.sh ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/demo_formats_e2e)
  set_tests_properties(demo_formats_e2e PROPERTIES LABELS gui SKIP_RETURN_CODE 77 TIMEOUT 240 RUN_SERIAL TRUE)
endif()
