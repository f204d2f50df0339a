/*
 * Builds zip archives in memory and turns a reader's sheets into one UTF-8 text for the workbook
 * tests. ZipOf adds every part to an archive held in a buffer source, closes the archive so that
 * libzip writes it there, then reads the buffer back into a string. DumpSheets walks each sheet's
 * stored cells row by row.
 */
#include "sheetdump.h"

#include <zip.h>

#include <stdexcept>

#include "support/text1252.h"
#include "workbook/cellreference.h"
#include "workbook/celltext.h"

namespace sp {

std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("zip_open_from_source");
  // Without this extra reference, zip_close would free the buffer source, and the finished archive
  // could not be read from it afterwards.
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : parts) {
    // The bytes are not copied here; `parts` still lives at zip_close, which is when libzip reads
    // them.
    zip_source_t* part = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (zip_file_add(zip, name.c_str(), part, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add");
  }
  if (zip_close(zip) != 0) throw std::runtime_error("zip_close");
  // The closed buffer is opened again for reading; the position after seeking to its end gives the
  // archive's size.
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  std::string archive(static_cast<size_t>(zip_source_tell(buffer)), '\0');
  zip_source_seek(buffer, 0, SEEK_SET);
  zip_source_read(buffer, archive.data(), archive.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return archive;
}

std::string DumpSheets(const TSpreadSheetFile& reader) {
  std::string dump;
  const TSpreadSheets& sheets = reader.Sheets();
  for (int32_t i = 0; i < sheets.Count(); ++i) {
    const TSpreadSheet& sheet = sheets.Sheet(i);
    // The caption goes from UTF-16 to Windows-1252 and then to UTF-8.
    dump += "# " + AnsiToUtf8(Utf16ToAnsi(sheet.Caption)) + " " + std::to_string(sheet.Cells.RowCount()) + "x" +
            std::to_string(sheet.Cells.ColCount()) + "\n";
    for (const TSpreadSheetRow& row : sheet.Cells.Rows())
      for (const auto& entry : row.Cols().Entries())
        dump += ExcelCellReference(entry.Column, row.Index()) + "=" + AnsiToUtf8(CellText(entry.Value)) + "\n";
  }
  return dump;
}

}  // namespace sp
