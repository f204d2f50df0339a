# Fuzz targets of the workbook reading; each corpus is seeded with fixtures.
sheetpull_fuzz_target(msexcel_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(compound_fuzz DEPS sp_workbook)
