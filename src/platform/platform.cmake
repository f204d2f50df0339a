# The operating system's facilities. Each facility has one header; where
# Windows and POSIX differ, the build picks the implementation file: foo.cpp
# for POSIX, foo_win.cpp for Windows.
set(sp_platform_common errors.cpp stream.cpp clock.cpp dispatcher.cpp leftovers.cpp filesys_shared.cpp)
set(sp_platform_facilities process filesys identity memory signals filelock md5 desktop)
set(sp_platform_sources ${sp_platform_common})
foreach(facility IN LISTS sp_platform_facilities)
  if(WIN32)
    list(APPEND sp_platform_sources ${facility}_win.cpp)
  else()
    list(APPEND sp_platform_sources ${facility}.cpp)
  endif()
endforeach()
sheetpull_core_library(sp_platform
  SOURCES ${sp_platform_sources}
  DEPS Threads::Threads)
if(WIN32)
  # The profile functions are the system's own; POSIX has none to stand in for.
  target_sources(sp_platform PRIVATE native_win.cpp profile_win.cpp)
  target_link_libraries(sp_platform PUBLIC bcrypt ntdll shell32)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
  target_link_libraries(sp_platform PRIVATE PkgConfig::NETTLE)
endif()
