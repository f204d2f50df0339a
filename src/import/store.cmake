# The rules store, the pairings beside it and the layout key: core, no Qt.
sheetpull_core_library(sp_import_store
  SOURCES
    layoutkey.cpp
    storefile.cpp
    rulesstore.cpp
    pairingstore.cpp
  DEPS sp_datamap sp_datagrid_data sp_support)
