# Fuzz targets of the workbook reading; each corpus is seeded with fixtures.
sheetpull_fuzz_target(msexcel_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(compound_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(msexcelx_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(opendocument_sheets_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(csvworkbook_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(csv_fields_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(zip_archive_fuzz DEPS sp_workbook)
sheetpull_fuzz_target(number_format_text_fuzz DEPS sp_workbook)
