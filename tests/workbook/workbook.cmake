# Tests of the workbook reading: the cell model, the compound-document
# reader and the BIFF readers.
sheetpull_test(workbook_tests
  SOURCES
    cell_model_test.cpp
    compound_file_test.cpp
    msexcel_test.cpp
    number_format_kind_test.cpp
    number_format_text_test.cpp
    fixtures_test.cpp
    formatted_fixtures_test.cpp
    msexcelx_test.cpp
    csvworkbook_test.cpp
    csv_fields_test.cpp
    shared_fields_test.cpp
    opendocument_sheets_test.cpp
    reader_choice_test.cpp
    xml_stream_test.cpp
    biff_builder.cpp
    sheet_dump.cpp
  DEPS sp_workbook)
target_compile_definitions(workbook_tests PRIVATE
  WORKBOOK_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")

