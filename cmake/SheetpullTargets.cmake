# Helpers that every subsystem's CMakeLists.txt uses, so that warnings, layers,
# tests and fuzz targets are declared the same way everywhere.

# -Wshadow=local is GCC's; clang (the fuzz preset) has no such form.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(SHEETPULL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter)
else()
  set(SHEETPULL_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endif()
# GCC 12 reports -Wrestrict on std::string appends inlined at -O2 where no
# overlap is possible (GCC bug 105329, fixed in 13); the optimised builds would
# otherwise print pages of it. Only that warning, and only where it is false.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SHEETPULL_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()

# sheetpull_core_library(NAME SOURCES ... DEPS ...)
# A core library: C++ standard library, POSIX, zlib, SQLite. Linking Qt into
# one is a configure error, so the layer line cannot be crossed by accident.
function(sheetpull_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(${name} PRIVATE ${SHEETPULL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^Qt6?::")
      message(FATAL_ERROR "core library ${name} must not link ${dep}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SHEETPULL_CORE_TARGETS ${name})
endfunction()

# sheetpull_windows_library(NAME SOURCES ... DEPS ...): a Qt Widgets library.
function(sheetpull_windows_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(${name} PRIVATE ${SHEETPULL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Widgets)
endfunction()

# sheetpull_test(NAME SOURCES ... DEPS ... [GUI] [PIPES] [ONE_AT_A_TIME])
# A GoogleTest program registered with ctest, linked with the test-support
# library (tests/testing). GUI tests are labelled "gui" and run offscreen (the
# ones that need the shared test application list sp_testing_gui among their
# DEPS); all others are labelled "core". PIPES: the program serves or uses the
# host link's pipe. Each test has a pipe folder of its own on POSIX, but
# Windows pipe names are one for the whole machine, so there such tests
# never run at the same time. ONE_AT_A_TIME keeps ctest from running two of
# the program's cases at once, for programs whose cases share a file beside
# the program (the settings in its folder).
function(sheetpull_test name)
  cmake_parse_arguments(ARG "GUI;PIPES;ONE_AT_A_TIME" "" "SOURCES;DEPS" ${ARGN})
  if(WIN32 AND name IN_LIST SHEETPULL_POSIX_ONLY_TESTS)
    # Declared, so that its area's CMake may still refer to it, but not built.
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SHEETPULL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} sp_testing GTest::gtest GTest::gtest_main)
  if(ARG_GUI)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    set(label gui)
  else()
    set(label core)
  endif()
  set(properties LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(WIN32 AND ARG_PIPES)
    list(APPEND properties RESOURCE_LOCK host_link_pipe)
  endif()
  if(ARG_ONE_AT_A_TIME)
    list(APPEND properties RESOURCE_LOCK ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

# Test programs that call POSIX (setenv, mkdtemp, setrlimit) instead of the
# platform's helpers; the Windows build leaves them out until they use them.
set(SHEETPULL_POSIX_ONLY_TESTS rulesstore_fuzz)

# sheetpull_fuzz_target(NAME DEPS ...)
# The entry point is NAME.cpp and the corpus the folder corpus/NAME without
# its "_fuzz" suffix, both beside the calling CMake file. With SHEETPULL_FUZZ a
# libFuzzer program NAME; always a replay program NAME_replay that feeds every
# file of the corpus to the same entry point, registered as an ordinary test.
function(sheetpull_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(WIN32 AND name IN_LIST SHEETPULL_POSIX_ONLY_TESTS)
    return()
  endif()
  set(source "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
  string(REGEX REPLACE "_fuzz$" "" corpus "${name}")
  set(corpus "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${corpus}")
  if(NOT IS_DIRECTORY "${corpus}")
    message(FATAL_ERROR "fuzz target ${name} has no corpus folder ${corpus}")
  endif()
  if(SHEETPULL_FUZZ)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  endif()
  add_executable(${name}_replay ${source})
  target_include_directories(${name}_replay PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS} sheetpull_fuzz_replay)
  add_test(NAME ${name}_replay COMMAND ${name}_replay "${corpus}")
  set_tests_properties(${name}_replay PROPERTIES LABELS core)
endfunction()

include(GoogleTest)

# Folders shared by several areas hold one CMake fragment (*.cmake) per area;
# a folder's CMakeLists.txt is just this call.
macro(sheetpull_include_fragments)
  file(GLOB _fragments CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cmake")
  list(SORT _fragments)
  foreach(_fragment IN LISTS _fragments)
    include("${_fragment}")
  endforeach()
endmacro()
