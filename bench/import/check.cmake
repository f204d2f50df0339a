# "Prüfen" for 65,000 source rows against 100,000 articles in the import
# form, and painting the 65,000-row preview with and without rule tints.
if(SHEETPULL_WITH_QT)
  add_executable(check_bench check_bench.cpp benchworkbook.cpp bencharticles.cpp)
  target_compile_options(check_bench PRIVATE ${SHEETPULL_WARNINGS})
  target_link_libraries(check_bench PRIVATE sp_import_forms sp_import_articles)
endif()
