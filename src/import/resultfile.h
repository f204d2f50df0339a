// What "Bericht speichern" writes of a check, for the supplier or the buyer:
// the summary, the report and the lines, with the "Ergebnis" tab's columns
// (import/resulttables.h). As CSV, UTF-8 with a BOM, fields quoted and
// divided by ";", CR LF after each row: the summary, a blank row, the
// report with its header row, a blank row, the lines with theirs. As .xlsx
// (libxlsxwriter): the sheet "Bericht" with the summary and the report, the
// sheet "Positionen" with the lines, header rows bold, rows with a finding
// filled in colour (light red for a problem, light yellow for a note).
//
// The file is replaced atomically: a failed save leaves the old one whole.
// Owner thread; raises EFCreateError "Datei %s kann nicht erstellt werden"
// (with libxlsxwriter's reason for .xlsx) and EWriteError.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/transferlines.h"
#include "import/transferreport.h"

namespace sp {

struct TResultToSave {
  const TDXFDataStack& Lines;
  const TTransferReport& Report;
  const std::vector<std::string>& Captions;  // the sheets' captions by index
};

enum class TResultFileFormat { Csv, Xlsx };

// Xlsx for a name ending in ".xlsx" in any letter case, else Csv.
TResultFileFormat ResultFileFormatOf(std::string_view fileName);

// The CSV file's bytes.
std::string ResultCsvText(const TResultToSave& result);

// Writes the file `fileName` (Windows-1252) in `format`.
void SaveResultFile(const std::string& fileName, const TResultToSave& result, TResultFileFormat format);

}  // namespace sp
