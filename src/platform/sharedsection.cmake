# Named shared memory sections: the host creates one, the module opens it.
if(WIN32)
  sheetpull_core_library(sp_sharedsection SOURCES sharedsection_shared.cpp sharedsection_win.cpp DEPS sp_platform)
else()
  sheetpull_core_library(sp_sharedsection SOURCES sharedsection_shared.cpp sharedsection.cpp DEPS sp_platform)
endif()
# shm_open lives in librt on older C libraries.
find_library(SHEETPULL_RT_LIBRARY rt)
if(SHEETPULL_RT_LIBRARY AND NOT WIN32)
  target_link_libraries(sp_sharedsection PUBLIC ${SHEETPULL_RT_LIBRARY})
endif()
