add_executable(frame_bench frame_bench.cpp)
target_compile_options(frame_bench PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(frame_bench PRIVATE sp_frame)
target_include_directories(frame_bench PRIVATE "${PROJECT_SOURCE_DIR}/bench")
