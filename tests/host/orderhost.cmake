# orderhost as a process against a stand-in module over the real relay.
add_executable(fakemodule fakemodule.cpp)
target_compile_options(fakemodule PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(fakemodule PRIVATE sp_frame)
sheetpull_test(orderhost_test PIPES
  SOURCES orderhost_test.cpp
  DEPS sp_sharedsection sp_platform)
target_compile_definitions(orderhost_test PRIVATE
  SP_ORDERHOST_PATH="$<TARGET_FILE:orderhost>" SP_FAKE_MODULE_PATH="$<TARGET_FILE:fakemodule>")
add_dependencies(orderhost_test orderhost fakemodule)

# The module itself, offscreen, driven by orderhost: labelled "gui" with the
# other tests that need Qt.
if(TARGET sheetpull)
  sheetpull_test(e2e_test GUI PIPES
    SOURCES e2e_test.cpp
    DEPS sp_orderhost sp_sharedsection sp_platform SQLite::SQLite3)
  target_compile_definitions(e2e_test PRIVATE
    SP_ORDERHOST_PATH="$<TARGET_FILE:orderhost>" SP_SHEETPULL_PATH="$<TARGET_FILE:sheetpull>"
    SP_RELAYHOST_PATH="$<TARGET_FILE:relayhost>")
  add_dependencies(e2e_test orderhost sheetpull relayhost)
endif()
