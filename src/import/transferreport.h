// What a transfer did with each source row its rules visited, and what it
// found wrong in the rules themselves: the report "Prüfen" shows beside the
// lines it would write. BuildOrderLines (import/transfer.h) fills it when
// asked for one; building it changes neither the lines nor anything else.
//
// Entries come in the order the transfer meets them: rule by rule, within a
// rule sheet by sheet and row by row. Rows beyond a sheet's last row (or
// before its first) all give the same line, so a run of them is one entry.
// Texts are Windows-1252, German, as the "Ergebnis" tab shows them.
// Value types; no threads; raises nothing but allocation failures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sp {

enum class TReportReason : uint8_t {
  Transferred,    // the row became order line Line
  NoDescription,  // "ignoriert: keine Bezeichnung1"
  IgnoreWord,     // "ignoriert: Wort «Detail»"
  ValueError,     // a value of the row could not be read: "FEHLER in «Detail»"
  NoSheet,        // the rule names no sheet
  NoSuchSheet,    // "Tabelle «Detail» gibt es nicht"
  NoSuchColumn,   // "Spalte «Detail» gibt es nicht", Field naming the rule column
  NoRows,         // neither "Zeile ab" nor "Zeile bis" holds a row number
  ToBeforeFrom,   // "Zeile bis vor Zeile ab"
  LayoutChanged,  // "Regeln angepasst: «Detail»": the stored rules followed their headers
  NumberValue,    // "Preis «12.50» ist im Format mit Dezimalpunkt": Field's value Detail
                  // is no number in the regional form (NumberIssues), or was converted
};

// How a transferred row's article was found (None for every other reason).
enum class TArticleMatch : uint8_t { None, ByArticleNumber, ByDescription, NotFound, LookupFailed, ByPairing };

struct TReportEntry {
  TReportReason Reason = TReportReason::Transferred;
  int32_t Rule = 0;       // 0-based index into the transfer's rules; -1 for all
  int32_t Sheet = -1;     // 0-based sheet; -1 when the entry concerns no sheet
  int32_t FirstRow = 0;   // Excel row numbers of a row entry (see IsRowEntry)
  int32_t LastRow = 0;
  bool OutsideSheet = false;  // the rows lie beyond the sheet's rows
  int32_t Column = -1;    // 0-based sheet column to show the row at; -1: none
  size_t Line = 0;        // 1-based order line of FirstRow (Transferred only)
  TArticleMatch Article = TArticleMatch::None;
  std::string Detail;     // the word, sheet or column name the text quotes
  std::string Field;      // the rule column's title ("Bez1") for ValueError, NoSuchColumn, NumberValue
  uint8_t NumberIssues = 0;  // TNumberIssue bits (import/numbertext.h), NumberValue only
  std::string Converted;     // NumberValue: the regional form written instead, or empty
};

struct TTransferReport {
  std::vector<TReportEntry> Entries;
  size_t Lines = 0;
  size_t ArticlesFound = 0;
  size_t ArticlesNotFound = 0;  // lookups that failed count here too
  size_t RowsIgnored = 0;       // source rows inside their sheets that gave no line
  size_t LinesWithNonNumbers = 0;  // lines whose quantity, price or discount the host cannot read
  size_t NumbersConverted = 0;     // values written in the regional form instead of as they stood

  // "Zeilen: 5, Artikel gefunden: 3, nicht gefunden: 2, Quellzeilen ignoriert: 4",
  // then ", Zeilen mit Werten, die keine Zahlen sind: 2" and ", Zahlen
  // umgewandelt: 3" when not 0.
  std::string Summary() const;
};

// True for entries about source rows, false for those about the rule alone.
bool IsRowEntry(const TReportEntry& entry);
// The entry's reason as shown: "übernommen als Zeile 3", "ignoriert: Wort
// «Summe»", "Tabelle «X» gibt es nicht", ...; a run outside the sheet adds
// " (außerhalb der Tabelle)".
std::string ReasonText(const TReportEntry& entry);
// "Artikel gefunden über Artikelnummer", "Artikel gefunden über
// Bezeichnung", "Artikel gefunden über Zuordnung", "Artikel nicht gefunden",
// "Artikelsuche fehlgeschlagen", or empty.
std::string ArticleText(TArticleMatch match);
// "12" for one row, "12-40" for a run, empty for entries about the rule.
std::string RowsText(const TReportEntry& entry);

}  // namespace sp
