// The two tables of the "Ergebnis" tab as texts, so the tab and the files
// "Bericht speichern" writes show the same columns: the report (Regel,
// Tabelle, Zeile, Ergebnis, Artikel) and the lines (the marker, the article's
// ID, the order-line fields titled and ordered as the host's order shows
// them, Langtext). Each row carries a mark that says whether it holds a
// finding the clerk should look at, and the mark its fill colour.
//
// Texts are Windows-1252. Pure functions over the caller's data; no threads;
// raises nothing but allocation failures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/transferlines.h"
#include "import/transferreport.h"

namespace sp {

enum class TRowMark : uint8_t {
  None,     // transferred, its article found, its numbers readable
  Note,     // worth knowing: a row ignored, rules adapted, a number converted
  Problem,  // the host gets it wrong or not at all: article not found, a
            // value not read, a number left unreadable, a faulty rule
};

TRowMark EntryMark(const TReportEntry& entry);
// The fill of a marked row as 0xRRGGBB (light red a problem, light yellow a
// note); none for TRowMark::None.
std::optional<uint32_t> RowMarkFill(TRowMark mark);
// The strongest mark of the entries about each line (0-based), for `lineCount`
// lines; a run of rows outside the sheet marks each of its lines.
std::vector<TRowMark> LineMarks(const TTransferReport& report, size_t lineCount);

inline constexpr std::array<std::string_view, 5> kReportColumnTitles = {"Regel", "Tabelle", "Zeile", "Ergebnis",
                                                                        "Artikel"};
// The cell of the report's column; `captions` are the sheets' captions by
// index.
std::string ReportCellText(const TReportEntry& entry, size_t column, const std::vector<std::string>& captions);
// The faults that kept a rule from running, one text each, in the report's
// order: "Regel 1: Spalte «Z» gibt es nicht (Menge)".
std::vector<std::string> RuleFaultTexts(const TTransferReport& report);

// Every field of a line once: the marker, the named order-line fields, the
// long text.
inline constexpr size_t kLineColumnCount = kNamedLineFields.size() + 2;
// "Gefunden" (the marker, "*" when the article was found), "Artikel" (its
// ID), "Pos.", "Stück", "Einheit", "Bezeichnung1", "Bezeichnung2",
// "Artikelnummer", "Preis", "Steuer", "Rabatt", "Langtext".
// REQUIRES (both): column < kLineColumnCount.
std::string_view LineColumnTitle(size_t column);
const std::string& LineCellText(const TDataLineStack& line, size_t column);
// Quantity, price, tax and discount: shown right-aligned, as numbers.
bool IsNumericLineColumn(size_t column);

}  // namespace sp
