# "Übernehmen" for 65,000 source rows with article lookups in a table of
# 100,000 articles, with and without an index in the article file.
add_executable(transfer_bench transfer_bench.cpp benchworkbook.cpp bencharticles.cpp)
target_compile_options(transfer_bench PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(transfer_bench PRIVATE sp_import_transfer sp_import_articles)
