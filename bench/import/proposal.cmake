# The rule proposal for a 65,000 x 20 supplier sheet against the workbook's
# bare load in the same run.
add_executable(proposal_bench proposal_bench.cpp)
target_compile_options(proposal_bench PRIVATE ${SHEETPULL_WARNINGS})
target_link_libraries(proposal_bench PRIVATE sp_import_proposal sp_import_session)
