/*
 * Chooses a workbook reader from the file's content. The first 64 KiB are checked for a
 * compound-document or BIFF signature, then for a zip signature (whose parts are probed), and are
 * otherwise judged as text by their control bytes. A file that starts with the zip signature is
 * opened a second time as an archive. An unrecognised format raises EWorkbookFormatError; a file
 * that cannot be opened still gets a reader.
 */
#include "workbook/readerchoice.h"

#include <algorithm>

#include "platform/filesys.h"
#include "support/files.h"
#include "support/text1252.h"
#include "workbook/csvworkbook.h"
#include "workbook/msexcel.h"
#include "workbook/msexcelx.h"
#include "workbook/opendocumentsheets.h"
#include "workbook/ziparchive.h"

namespace sp {

namespace {

constexpr size_t kHeadSize = 64 * 1024;
constexpr std::string_view kCompoundSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view kZipSignature("PK\x03\x04", 4);
constexpr std::string_view kOpenDocumentSpreadsheet = "application/vnd.oasis.opendocument.spreadsheet";

bool IsBiffBof(std::string_view head) {
  if (head.size() < 4 || head[0] != 0x09) return false;
  const char high = head[1];
  return high == 0x00 || high == 0x02 || high == 0x04 || high == 0x08;
}

bool IsText(std::string_view head) {
  // A byte-order mark counts as text outright.
  if (head.starts_with("\xEF\xBB\xBF") || head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) return true;
  // Writers put the odd control byte for a character their code page lacks;
  // binary data has NUL bytes or many controls.
  size_t controls = 0;
  for (const char c : head) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0) return false;
    controls += b < 0x20 && b != '\t' && b != '\r' && b != '\n';
  }
  // At most one control byte per 64 bytes. A 64 KiB head allows 1024, a head shorter than 64 bytes
  // allows none, and an empty head counts as text.
  return controls * 64 <= head.size();
}

}  // namespace

bool HasWorkbookExtension(std::string_view fileName) {
  const std::string extension = AnsiUpperCase(ExtractFileExt(fileName));
  if (extension.empty()) return false;
  std::string_view list = kWorkbookExtensions;
  while (!list.empty()) {
    // Compares the upper-cased extension with each ";"-separated entry. The last entry has no ";",
    // so end becomes the list's size.
    const size_t end = std::min(list.find(';'), list.size());
    if (AnsiUpperCase(list.substr(0, end)) == extension) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

TWorkbookFormat SniffWorkbookFormat(std::string_view head, TZipArchive* archive) {
  // The compound and BIFF signatures are checked first, so they win over everything else.
  if (head.starts_with(kCompoundSignature) || IsBiffBof(head)) return TWorkbookFormat::Biff;
  if (head.starts_with(kZipSignature)) {
    if (!archive) return TWorkbookFormat::Unknown;
    // xl/workbook.xml is checked first, so an archive holding both parts counts as Office Open
    // XML.
    if (archive->Contains("xl/workbook.xml")) return TWorkbookFormat::OfficeOpenXml;
    if (archive->Contains("mimetype") &&
        Trim(archive->ReadSmallPart("mimetype", kOpenDocumentSpreadsheet.size() + 2)) == kOpenDocumentSpreadsheet)
      return TWorkbookFormat::OpenDocument;
    return TWorkbookFormat::Unknown;
  }
  return IsText(head) ? TWorkbookFormat::Csv : TWorkbookFormat::Unknown;
}

std::unique_ptr<TSpreadSheetFile> CreateReaderFor(std::string_view fileName) {
  const std::string name(Trim(fileName));
  int error = 0;
  const int fd = OpenFile(AnsiToUtf8(name), TFileOpen::Read, error);
  // A file that cannot be opened gets the BIFF reader, so its own load reports the failure.
  if (fd < 0) return std::make_unique<TMSExcel>();
  THandleStream file(fd);
  std::string head(kHeadSize, '\0');
  // A failed read gives an empty head rather than a negative size.
  head.resize(static_cast<size_t>(std::max<int64_t>(0, file.Read(head.data(), static_cast<int64_t>(head.size())))));
  TWorkbookFormat format = TWorkbookFormat::Unknown;
  if (head.starts_with(kZipSignature)) {
    try {
      // The archive gets a second file handle. A damaged archive throws, and the format stays
      // Unknown.
      TZipArchive archive(OpenFile(AnsiToUtf8(name), TFileOpen::Read, error));
      format = SniffWorkbookFormat(head, &archive);
    } catch (const ESpreadSheetError&) {
      // A damaged archive is no supported format.
    }
  } else {
    format = SniffWorkbookFormat(head, nullptr);
  }
  switch (format) {
    case TWorkbookFormat::Biff: return std::make_unique<TMSExcel>();
    case TWorkbookFormat::OfficeOpenXml: return std::make_unique<TMSExcelX>();
    case TWorkbookFormat::OpenDocument: return std::make_unique<TOpenDocumentSheets>();
    case TWorkbookFormat::Csv: return std::make_unique<TCsvWorkbook>();
    case TWorkbookFormat::Unknown: break;
  }
  throw EWorkbookFormatError(Ansi("Das Dateiformat von ") + name + Ansi(" wird nicht unterstützt."),
                             TReadFaultKind::NotThisFormat, 0);
}

}  // namespace sp
