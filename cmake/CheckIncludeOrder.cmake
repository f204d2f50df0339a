# cmake -DSOURCE_DIR=<tree> -P CheckIncludeOrder.cmake
#
# Keeps the core's folders in order. A file under src/<folder>/ may include
# its own folder and folders of a lower tier:
#   1 platform   2 support   3 datamap workbook hostlink datagrid installer
#   4 frame (the order's life, the frame's forms)   5 import (its form derives
#     from the frame's)   6 app (the program's entry and wiring: composition only)
# The windows (every ui/ folder, src/app, and a program's main.cpp) may include
# the core and the windows of the same or a lower tier; the core never includes
# a ui/ folder nor Qt. Only
# src/platform includes POSIX or Linux system headers, and only its Windows
# files (*_win.cpp, *_win.h) include Windows headers; host/ and tools/ use the whole
# core but, being core too, reach the system through src/platform.
# Prints every offending include and fails when there is one.

set(tiers platform 1 support 2 datamap 3 workbook 3 hostlink 3 datagrid 3 installer 3 frame 4 import 5 app 6)
set(system_header_pattern
    "^(unistd|fcntl|poll|pwd|grp|signal|dirent|dlfcn|pthread|spawn|termios|syslog|netdb|sched|semaphore|mqueue|poll|ucontext|utmp|wordexp|glob|fnmatch|err|execinfo|malloc)\\.h$|^(sys|linux|netinet|arpa|asm|bits)/")

set(windows_header_pattern
    "^(windows|winbase|windef|winnt|winternl|winerror|winsock2?|ws2tcpip|bcrypt|wincrypt|shlobj|shlwapi|shellapi|knownfolders|objbase|combaseapi|io|direct|lmcons|tlhelp32|psapi|userenv|aclapi|sddl|fileapi|handleapi|processthreadsapi|synchapi|memoryapi|namedpipeapi)\\.h$")

function(tier_of folder result)
  list(FIND tiers "${folder}" index)
  if(index LESS 0)
    set(${result} 0 PARENT_SCOPE)
  else()
    math(EXPR index "${index} + 1")
    list(GET tiers ${index} tier)
    set(${result} ${tier} PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp"
     "${SOURCE_DIR}/host/*.h" "${SOURCE_DIR}/host/*.cpp"
     "${SOURCE_DIR}/tools/*.h" "${SOURCE_DIR}/tools/*.cpp")

set(violations "")
foreach(file IN LISTS files)
  set(own_folder "")
  set(own_tier 7)  # host/ and tools/: above every folder
  set(own_windows FALSE)
  if(file MATCHES "^src/([a-z]+)/")
    set(own_folder "${CMAKE_MATCH_1}")
    tier_of("${own_folder}" own_tier)
    if(own_tier EQUAL 0)
      string(APPEND violations "${file}: folder src/${own_folder} has no place in the order\n")
      continue()
    endif()
  endif()
  if(file MATCHES "/ui/" OR file MATCHES "^src/app/" OR file MATCHES "^src/[a-z]+/main\\.cpp$")
    set(own_windows TRUE)
  endif()

  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" _ "${line}")
    set(target "${CMAKE_MATCH_1}")
    if(line MATCHES "<")
      if(NOT own_windows AND target MATCHES "^Q")
        string(APPEND violations "${file}: the core includes Qt <${target}>\n")
      elseif(NOT own_folder STREQUAL "platform" AND target MATCHES "${system_header_pattern}")
        string(APPEND violations "${file}: system header <${target}> outside src/platform\n")
      elseif(NOT file MATCHES "^src/platform/[a-z0-9_]+_win\\.(cpp|h)$" AND target MATCHES "${windows_header_pattern}")
        string(APPEND violations "${file}: Windows header <${target}> outside src/platform's Windows files\n")
      endif()
      continue()
    endif()
    if(NOT target MATCHES "^([a-z]+)/")
      continue()  # a file of the same folder
    endif()
    set(folder "${CMAKE_MATCH_1}")
    tier_of("${folder}" tier)
    if(tier EQUAL 0)
      continue()  # tests/ helpers and the like are not part of the order
    endif()
    if(target MATCHES "/ui/" AND NOT own_windows)
      string(APPEND violations "${file}: the core includes the windows \"${target}\"\n")
    elseif(NOT folder STREQUAL own_folder AND tier GREATER_EQUAL own_tier)
      string(APPEND violations "${file}: tier ${own_tier} includes \"${target}\" of tier ${tier}\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes out of order:\n${violations}")
endif()
list(LENGTH files count)
message(STATUS "include order: ${count} files in order")
