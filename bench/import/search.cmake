# The article search of the "Ergebnis" tab over 100,000 articles, per keystroke.
add_executable(search_bench search_bench.cpp bencharticles.cpp)
target_compile_options(search_bench PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(search_bench PRIVATE sp_import_articles sp_import_transfer)
