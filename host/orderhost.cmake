# The host order application's stand-in: its order file, the map it builds,
# the report of what came back, and the run that drives the module.
sheetpull_core_library(sp_orderhost
  SOURCES orderfile.cpp ordermapbuild.cpp orderreport.cpp hostsession.cpp
  DEPS sp_frame sp_hostlink sp_windowclass sp_datamap sp_support sp_platform)
target_include_directories(sp_orderhost PUBLIC "${PROJECT_SOURCE_DIR}")

# Built into bin/ beside relayhost and sheetpull: it starts the relay from its
# own folder and the module from there by default.
add_executable(orderhost orderhost.cpp)
target_compile_options(orderhost PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(orderhost PRIVATE sp_orderhost)
set_target_properties(orderhost PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
add_dependencies(orderhost relayhost)
