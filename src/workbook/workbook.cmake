# Workbook reading: the cell model, the compound-document reader, the
# BIFF2-BIFF8 readers and the readers of .xlsx (libzip, expat), .ods and .csv.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(EXPAT REQUIRED)
sheetpull_core_library(sp_workbook
  SOURCES
    compound_stream.cpp
    compound_file.cpp
    wide_text.cpp
    cell_value.cpp
    cell_text.cpp
    cell_reference.cpp
    number_format_kind.cpp
    number_format_text.cpp
    wide_strings.cpp
    cell_arena.cpp
    spreadsheet_cells.cpp
    spreadsheet.cpp
    spreadsheet_file.cpp
    record_input.cpp
    shared_strings.cpp
    msexcel.cpp
    msexcel_records.cpp
    zip_archive.cpp
    xml_stream.cpp
    xml_values.cpp
    msexcelx.cpp
    opendocument_styles.cpp
    opendocument_sheets.cpp
    shared_fields.cpp
    csvworkbook.cpp
    reader_choice.cpp
  DEPS sp_support PkgConfig::LIBZIP EXPAT::EXPAT)
# On Windows both are static libraries built for the target
# (tools/windows-deps): their headers must not ask for DLL imports, and
# libzip's pkg-config entry names neither zlib nor the crypto library.
if(WIN32)
  find_package(ZLIB REQUIRED)
  target_compile_definitions(sp_workbook PUBLIC ZIP_STATIC XML_STATIC)
  target_link_libraries(sp_workbook PUBLIC ZLIB::ZLIB bcrypt)
endif()
