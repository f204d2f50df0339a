# The batch import of `sheetpull --apply`: its command line, the run without
# window and host, and its text, JSON and CSV output. No Qt.
sheetpull_core_library(sp_import_batch
  SOURCES
    batchcommand.cpp
    batchoutput.cpp
    batchimport.cpp
  DEPS sp_import_session)
