// Which reader reads a workbook file. Everything that opens a workbook (the
// import, xlsdump) chooses here, so a new format is added in one place.
//
// The file's content decides, not its name, since many systems write an
// .xlsx or a CSV text under the name ".xls": a compound document or a plain
// BIFF stream goes to TMSExcel; a zip archive holding "xl/workbook.xml" to
// TMSExcelX; a zip archive whose "mimetype" part names an OpenDocument
// spreadsheet to TOpenDocumentSheets; text (a byte-order mark, or in its
// first 64 KiB no NUL byte and at most one other control byte but tab, CR and
// LF in 64 bytes) to TCsvWorkbook. Anything else
// raises ESpreadSheetError "Das Dateiformat von <name> wird nicht
// unterstützt." (Windows-1252). A file that cannot be opened gets the BIFF
// reader, whose LoadFromFile then reports it as it always did.
#pragma once

#include <memory>
#include <string_view>

#include "workbook/spreadsheetfile.h"

namespace sp {

// The extensions of the files the import opens, in the form of a link filter
// (support/links.h); letter case does not count.
inline constexpr std::string_view kWorkbookExtensions = ".xls;.xlsx;.xlsm;.ods;.csv";
bool HasWorkbookExtension(std::string_view fileName);

enum class TWorkbookFormat { Biff, OfficeOpenXml, OpenDocument, Csv, Unknown };

// The format of the bytes at the start of a file and, for zip archives, the
// archive itself (`archive` may be null: then a zip is Unknown).
class TZipArchive;
TWorkbookFormat SniffWorkbookFormat(std::string_view head, TZipArchive* archive);

// `fileName` is Windows-1252.
std::unique_ptr<TSpreadSheetFile> CreateReaderFor(std::string_view fileName);

}  // namespace sp
