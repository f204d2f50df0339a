# The host's article table, a SQLite database read through the narrow lookup
# interface of articlelookup.h. No Qt.
find_package(SQLite3 REQUIRED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_GLOBAL TRUE)
sheetpull_core_library(sp_import_articles
  SOURCES articletable.cpp articlecatalog.cpp
  DEPS sp_frame_failuretext SQLite::SQLite3)
