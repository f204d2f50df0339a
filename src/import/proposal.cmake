# Rules proposed from a workbook's own column headers: the header words, the
# tables found on the sheets and the rules that take their article rows. No Qt.
sheetpull_core_library(sp_import_proposal
  SOURCES headerwords.cpp cellshapes.cpp tabledetect.cpp ruleproposal.cpp
  DEPS sp_import_transfer sp_workbook sp_support)
