/*
 * Turns a transfer report into the German texts the "Ergebnis" tab shows. Summary joins the
 * counters. ReasonText builds an entry's text from its reason, quoting details with Guillemets and
 * shortening number values through QuotedValue. ArticleText names how the article was found.
 * RowsText gives a row range only for the entries IsRowEntry accepts, so entries about a rule
 * alone show no rows.
 */
#include "import/transferreport.h"

#include <string_view>

#include "import/numbertext.h"
#include "support/texttools.h"

namespace sp {
namespace {

// A cell may hold thousands of characters; the report quotes its start.
constexpr size_t kMaxQuotedValue = 40;

// The cut counts bytes, so a 100-character cell is quoted as its first 40 characters followed by
// one extra closing byte; a value of up to 40 characters is quoted whole.
std::string QuotedValue(std::string_view value) {
  if (value.size() <= kMaxQuotedValue) return Guillemets(value);
  return Guillemets(std::string(value.substr(0, kMaxQuotedValue)) + "\x85");
}

}  // namespace

// The two trailing parts turn into empty strings when their counters are 0, so a transfer without
// number problems shows only the first four counts.
std::string TTransferReport::Summary() const {
  return "Zeilen: " + std::to_string(Lines) + ", Artikel gefunden: " + std::to_string(ArticlesFound) +
         ", nicht gefunden: " + std::to_string(ArticlesNotFound) +
         ", Quellzeilen ignoriert: " + std::to_string(RowsIgnored) +
         (LinesWithNonNumbers ? ", Zeilen mit Werten, die keine Zahlen sind: " + std::to_string(LinesWithNonNumbers)
                              : std::string()) +
         (NumbersConverted ? ", Zahlen umgewandelt: " + std::to_string(NumbersConverted) : std::string());
}

std::string ReasonText(const TReportEntry& entry) {
  std::string text;
  switch (entry.Reason) {
    case TReportReason::Transferred:
      text = "\xFC" "bernommen als Zeile " + std::to_string(entry.Line);
      if (entry.LastRow > entry.FirstRow) {
        text = "\xFC" "bernommen als Zeilen " + std::to_string(entry.Line) + "-" +
               std::to_string(entry.Line + static_cast<size_t>(entry.LastRow - entry.FirstRow));
      }
      break;
    case TReportReason::NoDescription: text = "ignoriert: keine Bezeichnung1"; break;
    case TReportReason::IgnoreWord: text = "ignoriert: Wort " + Guillemets(entry.Detail); break;
    case TReportReason::ValueError: text = "FEHLER in " + Guillemets(entry.Field); break;
    case TReportReason::NoSheet: text = "keine Tabelle angegeben"; break;
    case TReportReason::NoSuchSheet: text = "Tabelle " + Guillemets(entry.Detail) + " gibt es nicht"; break;
    case TReportReason::NoSuchColumn:
      text = "Spalte " + Guillemets(entry.Detail) + " gibt es nicht (" + entry.Field + ")";
      break;
    case TReportReason::NoRows: text = "keine Zeile ab und keine Zeile bis"; break;
    case TReportReason::ToBeforeFrom: text = "Zeile bis vor Zeile ab"; break;
    case TReportReason::LayoutChanged: text = "Regeln angepasst: " + entry.Detail; break;
    case TReportReason::NumberValue:
      // Both the original value and Converted go through QuotedValue, so long cells are shortened
      // in either place; the conversion part is added only when a regional form was written.
      text = entry.Field + " " + QuotedValue(entry.Detail) + " " + NumberIssuesText(entry.NumberIssues);
      if (!entry.Converted.empty()) text += ", \xFC" "bernommen als " + QuotedValue(entry.Converted);
      break;
  }
  // Appended after any reason, so a run outside the sheet keeps its reason text and gains the
  // suffix.
  if (entry.OutsideSheet) text += " (au\xDF" "erhalb der Tabelle)";
  return text;
}

std::string ArticleText(TArticleMatch match) {
  switch (match) {
    case TArticleMatch::None: return {};
    case TArticleMatch::ByArticleNumber: return "Artikel gefunden \xFC" "ber Artikelnummer";
    case TArticleMatch::ByDescription: return "Artikel gefunden \xFC" "ber Bezeichnung";
    case TArticleMatch::ByPairing: return "Artikel gefunden \xFC" "ber Zuordnung";
    case TArticleMatch::NotFound: return "Artikel nicht gefunden";
    case TArticleMatch::LookupFailed: return "Artikelsuche fehlgeschlagen";
  }
  // Reached only for a value outside the enumerators, which then gets no article text.
  return {};
}

// The five reasons about source rows; every other reason concerns the rule itself and falls to the
// default.
bool IsRowEntry(const TReportEntry& entry) {
  switch (entry.Reason) {
    case TReportReason::Transferred:
    case TReportReason::NoDescription:
    case TReportReason::IgnoreWord:
    case TReportReason::ValueError:
    case TReportReason::NumberValue: return true;
    default: return false;
  }
}

std::string RowsText(const TReportEntry& entry) {
  if (!IsRowEntry(entry)) return {};
  // FirstRow 12 and LastRow 40 give "12-40"; equal rows give just "12".
  if (entry.LastRow == entry.FirstRow) return std::to_string(entry.FirstRow);
  return std::to_string(entry.FirstRow) + "-" + std::to_string(entry.LastRow);
}

}  // namespace sp
