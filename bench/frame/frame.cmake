add_executable(frame_bench frame_bench.cpp)
target_compile_options(frame_bench PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(frame_bench PRIVATE sp_frame)
