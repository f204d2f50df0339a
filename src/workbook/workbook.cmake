# Workbook reading: the cell model, the compound-document reader, the
# BIFF2-BIFF8 readers and the readers of .xlsx (libzip, expat), .ods and .csv.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(EXPAT REQUIRED)
sheetpull_core_library(sp_workbook
  SOURCES
    compoundstream.cpp
    compoundfile.cpp
    widetext.cpp
    cellvalue.cpp
    celltext.cpp
    cellreference.cpp
    numberformatkind.cpp
    numberformattext.cpp
    widestrings.cpp
    cellarena.cpp
    spreadsheetcells.cpp
    spreadsheet.cpp
    spreadsheetfile.cpp
    recordinput.cpp
    sharedstrings.cpp
    msexcel.cpp
    msexcelrecords.cpp
    ziparchive.cpp
    xmlstream.cpp
    xmlvalues.cpp
    msexcelx.cpp
    opendocumentstyles.cpp
    opendocumentsheets.cpp
    sharedfields.cpp
    csvworkbook.cpp
    readerchoice.cpp
  DEPS sp_support PkgConfig::LIBZIP EXPAT::EXPAT)
# On Windows both are static libraries built for the target
# (tools/windows-deps): their headers must not ask for DLL imports, and
# libzip's pkg-config entry names neither zlib nor the crypto library.
if(WIN32)
  find_package(ZLIB REQUIRED)
  target_compile_definitions(sp_workbook PUBLIC ZIP_STATIC XML_STATIC)
  target_link_libraries(sp_workbook PUBLIC ZLIB::ZLIB bcrypt)
endif()
