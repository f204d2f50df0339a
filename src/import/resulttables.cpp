#include "import/resulttables.h"

#include <algorithm>


namespace sp {

TRowMark EntryMark(const TReportEntry& entry) {
  switch (entry.Reason) {
    case TReportReason::Transferred:
      return entry.Article == TArticleMatch::NotFound || entry.Article == TArticleMatch::LookupFailed
                 ? TRowMark::Problem
                 : TRowMark::None;
    case TReportReason::NoDescription:
    case TReportReason::IgnoreWord:
    case TReportReason::LayoutChanged: return TRowMark::Note;
    case TReportReason::NumberValue: return entry.Converted.empty() ? TRowMark::Problem : TRowMark::Note;
    default: return TRowMark::Problem;
  }
}

std::vector<TRowMark> LineMarks(const TTransferReport& report, size_t lineCount) {
  std::vector<TRowMark> marks(lineCount, TRowMark::None);
  for (const TReportEntry& entry : report.Entries) {
    if (entry.Line == 0 || !IsRowEntry(entry)) continue;
    const TRowMark mark = EntryMark(entry);
    const size_t rows = static_cast<size_t>(std::max(entry.LastRow - entry.FirstRow, 0)) + 1;
    for (size_t line = entry.Line - 1; line < std::min(entry.Line - 1 + rows, lineCount); ++line)
      marks[line] = std::max(marks[line], mark);
  }
  return marks;
}

std::string ReportCellText(const TReportEntry& entry, size_t column, const std::vector<std::string>& captions) {
  switch (column) {
    case 0: return entry.Rule < 0 ? std::string() : std::to_string(entry.Rule + 1);
    case 1:
      if (entry.Sheet < 0 || static_cast<size_t>(entry.Sheet) >= captions.size()) return {};
      return captions[static_cast<size_t>(entry.Sheet)];
    case 2: return RowsText(entry);
    case 3: return ReasonText(entry);
    default: return ArticleText(entry.Article);
  }
}

std::string_view LineColumnTitle(size_t column) {
  if (column == 0) return {};
  if (column <= kNamedLineFields.size()) return kNamedLineFields[column - 1].FieldName;
  return "Langtext";
}

const std::string& LineCellText(const TDataLineStack& line, size_t column) {
  if (column == 0) return line.Marker;
  if (column <= kNamedLineFields.size()) return line.*kNamedLineFields[column - 1].Field;
  return line.Langtext;
}

}  // namespace sp
