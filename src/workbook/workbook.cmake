# Workbook reading: the cell model, the compound-document reader and the
# BIFF2-BIFF8 readers.
sheetpull_core_library(sp_workbook
  SOURCES
    compound_stream.cpp
    compound_file.cpp
    wide_text.cpp
    cell_value.cpp
    cell_text.cpp
    cell_reference.cpp
    number_format_kind.cpp
    wide_strings.cpp
    cell_arena.cpp
    spreadsheet_cells.cpp
    spreadsheet.cpp
    spreadsheet_file.cpp
    record_input.cpp
    shared_strings.cpp
    msexcel.cpp
    msexcel_records.cpp
    reader_choice.cpp
  DEPS sp_support)
