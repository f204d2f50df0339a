# Fuzz targets of the workbook reading; each corpus is seeded with fixtures.
sheetpull_fuzz_target(msexcel_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(compound_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(msexcelx_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(opendocumentsheets_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(csvworkbook_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(csvfields_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(ziparchive_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(numberformattext_fuzz DEPS sp_workbook)
