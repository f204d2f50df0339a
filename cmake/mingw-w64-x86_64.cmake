# Cross-build for 64-bit Windows with Debian's MinGW-w64 (the posix-threads
# variant, so std::thread and std::mutex work). The runtime is linked
# statically: the programs need no MinGW DLL beside them.
# tools/windows-deps fills build/windows-deps/prefix with SQLite, expat,
# libzip and GoogleTest built for this target; zlib comes from Debian's
# libz-mingw-w64-dev in the MinGW root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

get_filename_component(deps "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/prefix" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH "${deps}" /usr/${triple})
# pkg-config must see only the target's libraries, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${deps}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)
# Windows 7 API level at least (SHGetKnownFolderPath, condition variables).
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0601")
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0601")
