# rulesstore: shows and sets the rules kept per workbook layout (core, no Qt).
add_executable(rulesstore rulesstore.cpp)
target_compile_options(rulesstore PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(rulesstore PRIVATE sp_import_session)
