/*
 * Turns transfer report entries and transfer lines into the cells, titles and row marks that
 * resultfile.cpp writes. A report entry's mark follows from its reason and article match.
 * LineMarks spreads the marks of row entries onto the lines they cover, and RuleFaultTexts
 * collects the problems tied to no rows. Line cells are read through a table of member pointers
 * that keeps each column's title, field and numeric flag together.
 */
#include "import/resulttables.h"

#include <algorithm>

namespace sp {
namespace {

struct TLineColumn {
  std::string_view Title;
  std::string TDataLineStack::*Field;
  bool Numeric = false;
};
// The host's order shows quantity before unit and price before tax.
constexpr std::array<TLineColumn, kLineColumnCount> kLineColumns = {{
    {"Gefunden", &TDataLineStack::Marker},
    {"Artikel", &TDataLineStack::ID_Artikel},
    {"Pos.", &TDataLineStack::Pos},
    {"St\xFC" "ck", &TDataLineStack::Stueck, true},
    {"Einheit", &TDataLineStack::Einheit},
    {"Bezeichnung1", &TDataLineStack::Bezeichnung1},
    {"Bezeichnung2", &TDataLineStack::Bezeichnung2},
    {"Artikelnummer", &TDataLineStack::Artikelnummer},
    {"Preis", &TDataLineStack::Einzelbetrag, true},
    {"Steuer", &TDataLineStack::Steuer, true},
    {"Rabatt", &TDataLineStack::Rabatt, true},
    {"Langtext", &TDataLineStack::Langtext},
}};

}  // namespace

TRowMark EntryMark(const TReportEntry& entry) {
  switch (entry.Reason) {
    case TReportReason::Transferred:
      // A transferred line is a problem only when its article was not found or the lookup failed.
      return entry.Article == TArticleMatch::NotFound || entry.Article == TArticleMatch::LookupFailed
                 ? TRowMark::Problem
                 : TRowMark::None;
    case TReportReason::NoDescription:
    case TReportReason::IgnoreWord:
    case TReportReason::LayoutChanged: return TRowMark::Note;
    // A converted number value is a note; one left as written is a problem.
    case TReportReason::NumberValue: return entry.Converted.empty() ? TRowMark::Problem : TRowMark::Note;
    // Any reason not named above is a problem.
    default: return TRowMark::Problem;
  }
}

std::optional<uint32_t> RowMarkFill(TRowMark mark) {
  switch (mark) {
    case TRowMark::Problem: return 0xFFC7CE;
    case TRowMark::Note: return 0xFFEB9C;
    case TRowMark::None: break;
  }
  return std::nullopt;
}

std::vector<TRowMark> LineMarks(const TTransferReport& report, size_t lineCount) {
  std::vector<TRowMark> marks(lineCount, TRowMark::None);
  for (const TReportEntry& entry : report.Entries) {
    // Entries without a line, or not tied to rows, mark no line.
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
    // Rules show 1-based; a negative rule, or a sheet index outside the captions, leaves the cell
    // blank.
    case 0: return entry.Rule < 0 ? std::string() : std::to_string(entry.Rule + 1);
    case 1:
      if (entry.Sheet < 0 || static_cast<size_t>(entry.Sheet) >= captions.size()) return {};
      return captions[static_cast<size_t>(entry.Sheet)];
    case 2: return RowsText(entry);
    case 3: return ReasonText(entry);
    default: return ArticleText(entry.Article);
  }
}

std::vector<std::string> RuleFaultTexts(const TTransferReport& report) {
  std::vector<std::string> texts;
  for (const TReportEntry& entry : report.Entries) {
    // Only problems not tied to rows, each prefixed with its 1-based rule when it has one.
    if (IsRowEntry(entry) || EntryMark(entry) != TRowMark::Problem) continue;
    texts.push_back(entry.Rule < 0 ? ReasonText(entry)
                                   : "Regel " + std::to_string(entry.Rule + 1) + ": " + ReasonText(entry));
  }
  return texts;
}

// No bounds check: column must be below kLineColumnCount.
std::string_view LineColumnTitle(size_t column) { return kLineColumns[column].Title; }
bool IsNumericLineColumn(size_t column) { return kLineColumns[column].Numeric; }

const std::string& LineCellText(const TDataLineStack& line, size_t column) {
  return line.*kLineColumns[column].Field;
}

}  // namespace sp
