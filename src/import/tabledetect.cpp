#include "import/tabledetect.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "import/cellshapes.h"
#include "support/text1252.h"

namespace sp {

namespace {

// Header rows are looked for in this many columns, and in this many rows
// from the top of a sheet or below a table's end.
constexpr int32_t kHeaderColumns = 64;
constexpr int32_t kHeaderSearchRows = 150;
// At most this many rows of a sheet are ever read in full as header candidates.
constexpr int32_t kHeaderRowsPerSheet = 1000;
// A table ends after this many rows in a row without an article.
constexpr int32_t kEndOfTableRun = 40;
// The content of an ambiguous column is judged from this many rows below its header.
constexpr int32_t kContentRows = 30;
constexpr int kContentValues = 12;

bool In(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

enum class TRowKind { Article, NoDescription, Summary, Other };

// A header repeated inside a table (after a page break, or over the next
// table): the description cell holds a header word, and another cell names
// the very field its column has in the table.
bool RepeatsHeader(const TSheetTexts& texts, int32_t sheet, int32_t row, const TTableColumns& columns,
                   std::string_view description) {
  if (MeaningOfHeader(description) == THeaderMeaning::None) return false;
  for (size_t m = 0; m < columns.Of.size(); ++m) {
    const auto meaning = static_cast<THeaderMeaning>(m);
    const int32_t column = columns.Of[m];
    if (column < 0 || meaning == THeaderMeaning::Description1) continue;
    const THeaderMeaning named = MeaningOfHeader(texts.CellText(sheet, column, row));
    if (named != THeaderMeaning::None && columns[named] == column) return true;
  }
  return false;
}

// What row `row` (0-based) of a table is; `description` gets its description
// cell's text unless the row is an article. Most rows of a long table hold a
// quantity and an article number, so these are read first and the
// description's text is made only where its words matter.
TRowKind ClassifyRow(const TSheetTexts& texts, int32_t sheet, int32_t row, const TTableColumns& columns,
                     std::string& description) {
  const int32_t descriptionColumn = columns[THeaderMeaning::Description1];
  if (descriptionColumn < 0 || texts.IsBlank(sheet, descriptionColumn, row)) return TRowKind::NoDescription;
  const auto numeric = [&](THeaderMeaning meaning) {
    const int32_t column = columns[meaning];
    return column >= 0 && (texts.HoldsNumber(sheet, column, row) || LooksNumeric(texts.CellText(sheet, column, row)));
  };
  const int32_t numberColumn = columns[THeaderMeaning::ArticleNumber];
  // A quantity and an article number make an article whatever the words say.
  const bool quantity = numeric(THeaderMeaning::Quantity);
  const bool articleNumber = numberColumn >= 0 && LooksLikeArticleNumber(texts.CellText(sheet, numberColumn, row));
  if (quantity && articleNumber) return TRowKind::Article;
  description = texts.CellText(sheet, descriptionColumn, row);
  const std::string_view trimmed = Trim(description);
  // A header row holds no number where the table has its quantity or price.
  const bool price = numeric(THeaderMeaning::UnitPrice);
  if (!quantity && !price && RepeatsHeader(texts, sheet, row, columns, trimmed)) return TRowKind::Other;
  // Surcharge and discount words: a row that charges them with a quantity
  // or under an article number is a line, else it belongs to the sums.
  const TSummaryStrength summary = FindSummary(trimmed).Strength;
  if (summary == TSummaryStrength::Strong || (summary == TSummaryStrength::Weak && !quantity && !articleNumber)) {
    return TRowKind::Summary;
  }
  if (quantity || articleNumber || price) return TRowKind::Article;
  return TRowKind::Other;
}

// The sheet columns a header row is read in: Left up to, not including, End.
struct TColumnWindow {
  int32_t Left = 0;
  int32_t End = kHeaderColumns;
};

// One row read as a header, in a window of columns (by default the first
// kHeaderColumns); cells left of the window read as empty.
struct THeaderRow {
  int32_t Row = -1;  // 0-based
  int32_t Left = 0;  // the window's first column
  std::vector<std::string> Texts;          // the row's own cells
  std::vector<std::string> Headers;        // the text each meaning comes from
  std::vector<THeaderMeaning> Meanings;
  int Named = 0;        // cells with a meaning
  bool UsesUpper = false;  // a meaning came from the row above
};

// Sub-headers below a merged header ("Preis" above "Einzel | Gesamt",
// "Preis" above "netto", "Menge" above "Stk").
bool IsQualifier(std::string_view text) {
  const std::string word = NormalizeHeader(text);
  return word.empty() || In(word, {"EINZEL", "GESAMT", "NETTO", "NET", "BRUTTO", "GROSS", "LISTE", "LIST", "EUR",
                                   "EURO", "CHF", "USD", "GBP", "STK", "ST", "JESTK", "PROSTK", "PROSTUECK", "JE",
                                   "PRO", "JEME", "PROME", "EINH", "PIECE", "PCS", "EACH", "EA", "HT", "TTC",
                                   "PROZENT", "1", "2", "UNIT", "UNITAIRE", "UNITARIO", "TOTAL", "SUMME"});
}

THeaderRow ReadHeaderRow(const TSheetTexts& texts, int32_t sheet, int32_t row, const THeaderRow* upper,
                         TColumnWindow window = {}) {
  THeaderRow header;
  header.Row = row;
  header.Left = std::max(window.Left, 0);
  const int32_t columns = std::min(texts.ColCount(sheet), window.End);
  header.Texts.resize(static_cast<size_t>(std::max(columns, 0)));
  for (int32_t c = header.Left; c < columns; ++c) header.Texts[static_cast<size_t>(c)] = texts.CellText(sheet, c, row);
  header.Headers.assign(header.Texts.size(), std::string());
  header.Meanings.assign(header.Texts.size(), THeaderMeaning::None);
  const bool upperIsHeader = upper && upper->Row == row - 1 && upper->Named >= 2;
  for (size_t c = 0; c < header.Texts.size(); ++c) {
    const std::string& own = header.Texts[c];
    std::string text = own;
    THeaderMeaning meaning = THeaderMeaning::None;
    bool fromUpper = false;
    if (Trim(own).empty()) {
      if (upperIsHeader && c < upper->Texts.size()) {
        text = upper->Texts[c];
        meaning = MeaningOfHeader(text);
        fromUpper = true;
      }
    } else {
      meaning = MeaningOfHeader(own);
      if (upperIsHeader && IsQualifier(own)) {
        // The upper cell, or the nearest filled one to its left whose column
        // also has a sub-header: a header merged over sub-columns.
        std::string above;
        for (size_t k = c + 1; k-- > 0 && c - k <= 3;) {
          if (k >= upper->Texts.size()) continue;
          if (!Trim(upper->Texts[k]).empty()) {
            if (k == c || !Trim(header.Texts[k]).empty()) above = upper->Texts[k];
            break;
          }
        }
        if (!above.empty() && IsQualifier(own)) {
          std::string joined = above + " " + own;
          THeaderMeaning combined = MeaningOfHeader(joined);
          // Under a price or amount, the sub-header only says which one:
          // "Price" over "Unit | Total" is the unit price, not a unit column.
          const THeaderMeaning parent = MeaningOfHeader(above);
          const bool money = parent == THeaderMeaning::UnitPrice || parent == THeaderMeaning::Total;
          if (combined == THeaderMeaning::None && money) {
            joined = own + " " + above;
            combined = MeaningOfHeader(joined);
          }
          // Elsewhere a sub-header with a field of its own keeps it ("Menge" over "Stk | EUR").
          if (combined != THeaderMeaning::None && (meaning == THeaderMeaning::None || combined == meaning || money)) {
            text = joined;
            meaning = combined;
            fromUpper = true;
          }
        }
      }
    }
    if (meaning == THeaderMeaning::None) continue;
    header.Meanings[c] = meaning;
    header.Headers[c] = std::move(text);
    ++header.Named;
    header.UsesUpper |= fromUpper;
  }
  return header;
}

// What the first cells below a header hold: position numbers, codes, words
// (texts with letters of their own, not amounts such as "12,50 €").
struct TColumnContent {
  int Positions = 0, Codes = 0, Words = 0, Others = 0;
};

TColumnContent ContentBelow(const TSheetTexts& texts, int32_t sheet, int32_t column, int32_t headerRow) {
  TColumnContent content;
  const int32_t end = std::min(texts.RowCount(sheet), headerRow + 1 + kContentRows);
  for (int32_t row = headerRow + 1; row < end; ++row) {
    if (content.Positions + content.Codes + content.Words + content.Others >= kContentValues) break;
    const std::string text = texts.CellText(sheet, column, row);
    if (Trim(text).empty()) continue;
    if (LooksLikePosition(text)) {
      ++content.Positions;
    } else if (LooksLikeCode(text)) {
      ++content.Codes;
    } else if (LooksLikeWords(text)) {
      ++content.Words;
    } else {
      ++content.Others;
    }
  }
  return content;
}

// The field an ambiguous column ("Artikel", "Item", "Nr.") has by the
// values below its header.
THeaderMeaning MeaningByContent(const TSheetTexts& texts, int32_t sheet, int32_t column, int32_t headerRow,
                                THeaderMeaning byHeader) {
  const TColumnContent content = ContentBelow(texts, sheet, column, headerRow);
  if (content.Words > content.Positions + content.Codes) return THeaderMeaning::Description1;
  if (byHeader == THeaderMeaning::Position && content.Positions >= content.Codes) return THeaderMeaning::Position;
  return THeaderMeaning::ArticleNumber;
}

bool HoldsWords(const TColumnContent& content) {
  return content.Words > 0 && content.Words >= content.Positions + content.Codes + content.Others;
}

// A description header merged over two columns stands over an empty column
// when the texts are written into the next one.
int32_t DescriptionTextColumn(const TSheetTexts& texts, int32_t sheet, const THeaderRow& header, int32_t column) {
  const auto next = static_cast<size_t>(column) + 1;
  if (next >= header.Texts.size() || !Trim(header.Texts[next]).empty() ||
      header.Meanings[next] != THeaderMeaning::None) {
    return column;
  }
  const TColumnContent own = ContentBelow(texts, sheet, column, header.Row);
  if (own.Positions + own.Codes + own.Words + own.Others > 0) return column;
  return HoldsWords(ContentBelow(texts, sheet, column + 1, header.Row)) ? column + 1 : column;
}

// "Menge" is often merged over the quantity and an unlabelled unit column
// beside it: that column is the unit when all its first values are units.
int32_t UnitBesideQuantity(const TSheetTexts& texts, int32_t sheet, const THeaderRow& header, int32_t quantity) {
  const auto next = static_cast<size_t>(quantity) + 1;
  if (next >= header.Texts.size() || !Trim(header.Texts[next]).empty() ||
      header.Meanings[next] != THeaderMeaning::None) {
    return -1;
  }
  int units = 0;
  const int32_t end = std::min(texts.RowCount(sheet), header.Row + 1 + kContentRows);
  for (int32_t row = header.Row + 1; row < end && units < kContentValues; ++row) {
    const std::string text = texts.CellText(sheet, quantity + 1, row);
    if (Trim(text).empty()) continue;
    if (!LooksLikeUnit(text)) return -1;
    ++units;
  }
  return units > 0 ? quantity + 1 : -1;
}

// The description column of a table whose description has no header: the
// unlabelled column among or beside the named ones that holds words.
int32_t UnlabelledDescription(const TSheetTexts& texts, int32_t sheet, const THeaderRow& header) {
  const auto named = [&](size_t c) { return header.Meanings[c] != THeaderMeaning::None; };
  size_t first = 0;
  while (first < header.Meanings.size() && !named(first)) ++first;
  size_t last = header.Meanings.size();
  while (last > first && !named(last - 1)) --last;
  if (first > static_cast<size_t>(header.Left)) --first;
  if (last < header.Meanings.size()) ++last;
  int32_t best = -1;
  int bestWords = 0;
  for (size_t c = first; c < last; ++c) {
    if (named(c) || !Trim(header.Texts[c]).empty()) continue;
    const TColumnContent content = ContentBelow(texts, sheet, static_cast<int32_t>(c), header.Row);
    if (HoldsWords(content) && content.Words > bestWords) {
      best = static_cast<int32_t>(c);
      bestWords = content.Words;
    }
  }
  return best;
}

// Of several article number columns the supplier's own comes first, a
// maker's number next, a bar code last: the clerk's articles are found by
// the supplier's numbers.
int ArticleNumberRank(const std::string& header) {
  const std::string word = NormalizeHeader(header);
  const auto has = [&word](std::string_view part) { return word.find(part) != std::string::npos; };
  if (has("EAN") || has("GTIN") || has("UPC") || has("BARCODE")) return 2;
  if (has("HERSTELLER") || has("MANUFACTURER") || has("MFR") || has("FABRICANT") || has("PRODUTTORE")) return 1;
  return 0;
}

int PriceRank(const std::string& header, bool withDiscount) {
  switch (PriceKindOfHeader(header)) {
    case TPriceKind::BeforeDiscount: return withDiscount ? 0 : 2;
    case TPriceKind::Plain: return 1;
    case TPriceKind::AfterDiscount: return withDiscount ? 2 : 0;
    case TPriceKind::WithTax: return 3;
  }
  return 3;
}

// A description 1 named as such ("Bezeichnung 1", "Kurztext").
bool NamesFirstDescription(const std::string& header) {
  const std::string word = NormalizeHeader(header);
  return word.ends_with("1") || word.find("KURZTEXT") != std::string::npos;
}

struct TResolvedHeader {
  TTableColumns Columns;
  int Fields = 0;
  bool Valid = false;
};

// The table's columns from a header row: one column per field, chosen as
// the header comment says, and whether the row counts as a table's header.
TResolvedHeader ResolveHeader(const TSheetTexts& texts, int32_t sheet, const THeaderRow& header) {
  TResolvedHeader resolved;
  if (header.Named < 2) return resolved;
  TTableColumns& columns = resolved.Columns;
  std::vector<int32_t> descriptions, seconds, longTexts, prices, articleNumbers, ambiguous;
  int nonEmpty = 0;
  for (size_t c = 0; c < header.Meanings.size(); ++c) {
    const THeaderMeaning meaning = header.Meanings[c];
    nonEmpty += !Trim(header.Texts[c]).empty() || meaning != THeaderMeaning::None;
    const auto column = static_cast<int32_t>(c);
    if (meaning != THeaderMeaning::None && DependsOnContent(header.Headers[c])) {
      ambiguous.push_back(column);
      continue;
    }
    switch (meaning) {
      case THeaderMeaning::None: break;
      case THeaderMeaning::Description1: descriptions.push_back(column); break;
      case THeaderMeaning::Description2: seconds.push_back(column); break;
      case THeaderMeaning::LongText: longTexts.push_back(column); break;
      case THeaderMeaning::UnitPrice: prices.push_back(column); break;
      case THeaderMeaning::ArticleNumber: articleNumbers.push_back(column); break;
      default:
        if (columns[meaning] < 0) columns[meaning] = column;
    }
  }
  if (!articleNumbers.empty()) {
    columns[THeaderMeaning::ArticleNumber] =
        *std::min_element(articleNumbers.begin(), articleNumbers.end(), [&](int32_t a, int32_t b) {
          return ArticleNumberRank(header.Headers[static_cast<size_t>(a)]) <
                 ArticleNumberRank(header.Headers[static_cast<size_t>(b)]);
        });
  }
  // Named columns come first; an ambiguous one takes a field still free, or
  // joins the descriptions in column order.
  for (const int32_t column : ambiguous) {
    const auto c = static_cast<size_t>(column);
    const THeaderMeaning meaning = MeaningByContent(texts, sheet, column, header.Row, header.Meanings[c]);
    if (meaning == THeaderMeaning::Description1) {
      descriptions.insert(std::upper_bound(descriptions.begin(), descriptions.end(), column), column);
    } else if (columns[meaning] < 0) {
      columns[meaning] = column;
    }
  }
  // Descriptions: one named "1" or "Kurztext" first, else the leftmost; a
  // second description-like column is description 2; a long text is
  // description 1 only when nothing else is.
  auto first = std::find_if(descriptions.begin(), descriptions.end(), [&](int32_t c) {
    return NamesFirstDescription(header.Headers[static_cast<size_t>(c)]);
  });
  if (first == descriptions.end() && !descriptions.empty()) first = descriptions.begin();
  if (first != descriptions.end()) {
    columns[THeaderMeaning::Description1] = *first;
    descriptions.erase(first);
  }
  if (!seconds.empty()) {
    columns[THeaderMeaning::Description2] = seconds.front();
    seconds.erase(seconds.begin());
  }
  if (columns[THeaderMeaning::Description1] < 0 && columns[THeaderMeaning::Description2] >= 0) {
    columns[THeaderMeaning::Description1] = columns[THeaderMeaning::Description2];
    columns[THeaderMeaning::Description2] = seconds.empty() ? -1 : seconds.front();
  }
  if (columns[THeaderMeaning::Description2] < 0 && !descriptions.empty()) {
    columns[THeaderMeaning::Description2] = descriptions.front();
  }
  if (!longTexts.empty()) {
    if (columns[THeaderMeaning::Description1] < 0) {
      columns[THeaderMeaning::Description1] = longTexts.front();
    } else {
      columns[THeaderMeaning::LongText] = longTexts.front();
    }
  }
  if (!prices.empty()) {
    const bool withDiscount = columns[THeaderMeaning::Discount] >= 0;
    columns[THeaderMeaning::UnitPrice] = *std::min_element(prices.begin(), prices.end(), [&](int32_t a, int32_t b) {
      return PriceRank(header.Headers[static_cast<size_t>(a)], withDiscount) <
             PriceRank(header.Headers[static_cast<size_t>(b)], withDiscount);
    });
  }
  const bool anchored = columns[THeaderMeaning::Quantity] >= 0 || columns[THeaderMeaning::UnitPrice] >= 0 ||
                        columns[THeaderMeaning::ArticleNumber] >= 0;
  int32_t& description = columns[THeaderMeaning::Description1];
  if (description >= 0) {
    description = DescriptionTextColumn(texts, sheet, header, description);
  } else if (anchored && header.Named >= 3) {
    // Only a clear header may lack the description's: two header words
    // are found in many a letterhead line.
    description = UnlabelledDescription(texts, sheet, header);
  }
  const int32_t quantity = columns[THeaderMeaning::Quantity];
  if (columns[THeaderMeaning::Unit] < 0 && quantity >= 0 && description != quantity + 1) {
    columns[THeaderMeaning::Unit] = UnitBesideQuantity(texts, sheet, header, quantity);
  }
  for (const int32_t column : columns.Of) resolved.Fields += column >= 0;
  const bool described = description >= 0;
  resolved.Valid = described && anchored && (resolved.Fields >= 3 || 2 * header.Named >= nonEmpty);
  return resolved;
}

// The article rows of a table below its header, and the row where the
// search for the next header goes on.
struct TScan {
  std::vector<int32_t> ArticleRows;  // 0-based
  int32_t NextRow = 0;
};

// `headerReads` is what is left of the sheet's rows to be read in full.
TScan ScanTable(const TSheetTexts& texts, int32_t sheet, int32_t firstRow, const TTableColumns& columns,
                int32_t& headerReads) {
  TScan scan;
  const int32_t rows = texts.RowCount(sheet);
  int32_t run = 0;
  std::string description;
  int32_t row = std::max(firstRow, 0);
  for (; row < rows; ++row) {
    const TRowKind kind = ClassifyRow(texts, sheet, row, columns, description);
    if (kind == TRowKind::Article) {
      scan.ArticleRows.push_back(row);
      run = 0;
      continue;
    }
    // A new header ends the table; the next table's own description column
    // may stand elsewhere, so any header word in this one counts.
    if (kind != TRowKind::NoDescription && headerReads > 0 && MeaningOfHeader(description) != THeaderMeaning::None) {
      headerReads -= 2;
      THeaderRow upper = ReadHeaderRow(texts, sheet, row - 1, nullptr);
      if (ResolveHeader(texts, sheet, ReadHeaderRow(texts, sheet, row, &upper)).Valid) {
        scan.NextRow = upper.Named >= 2 ? row - 1 : row;
        if (scan.ArticleRows.empty() || scan.NextRow <= scan.ArticleRows.back()) scan.NextRow = row;
        return scan;
      }
    }
    if (++run >= kEndOfTableRun) break;
  }
  scan.NextRow = scan.ArticleRows.empty() ? row : scan.ArticleRows.back() + 1;
  return scan;
}

// The header row at `row` or, when the row below refines it (sub-headers
// under a merged header), that one.
std::optional<std::pair<THeaderRow, TResolvedHeader>> HeaderAt(const TSheetTexts& texts, int32_t sheet,
                                                                 const THeaderRow& row, TColumnWindow window = {}) {
  TResolvedHeader resolved = ResolveHeader(texts, sheet, row);
  if (!resolved.Valid) return std::nullopt;
  if (row.Row + 1 < texts.RowCount(sheet)) {
    THeaderRow below = ReadHeaderRow(texts, sheet, row.Row + 1, &row, window);
    if (below.UsesUpper) {
      TResolvedHeader refined = ResolveHeader(texts, sheet, below);
      if (refined.Valid && refined.Fields >= resolved.Fields) return std::make_pair(std::move(below), refined);
    }
  }
  return std::make_pair(row, resolved);
}

void DetectOnSheet(const TSheetTexts& texts, int32_t sheet, std::vector<TDetectedTable>& tables) {
  const int32_t rows = texts.RowCount(sheet);
  int32_t searchEnd = std::min(rows, kHeaderSearchRows);
  int32_t headerReads = kHeaderRowsPerSheet;
  THeaderRow upper;
  for (int32_t row = 0; row < searchEnd && headerReads > 0; ++row, --headerReads) {
    THeaderRow current = ReadHeaderRow(texts, sheet, row, &upper);
    auto header = HeaderAt(texts, sheet, current);
    if (!header) {
      upper = std::move(current);
      continue;
    }
    const int32_t headerRow = header->first.Row;
    const TScan scan = ScanTable(texts, sheet, headerRow + 1, header->second.Columns, headerReads);
    if (scan.ArticleRows.empty()) {
      upper = std::move(current);
      continue;
    }
    TDetectedTable table;
    table.Sheet = sheet;
    table.HeaderRow = headerRow + 1;
    table.Columns = header->second.Columns;
    for (const int32_t article : scan.ArticleRows) table.ArticleRows.push_back(article + 1);
    table.FirstArticleRow = table.ArticleRows.front();
    table.LastArticleRow = table.ArticleRows.back();
    tables.push_back(std::move(table));
    row = std::max(scan.NextRow, headerRow + 1) - 1;
    searchEnd = std::min(rows, row + 1 + kHeaderSearchRows);
    upper = row >= 0 ? ReadHeaderRow(texts, sheet, row, nullptr) : THeaderRow();
  }
}

}  // namespace

std::string SummaryWordOf(std::string_view description) { return std::string(FindSummary(Trim(description)).Word); }

bool IsArticleRow(const TSheetTexts& texts, int32_t sheet, int32_t row, const TTableColumns& columns) {
  std::string description;
  return ClassifyRow(texts, sheet, row - 1, columns, description) == TRowKind::Article;
}

int32_t LastArticleRow(const TSheetTexts& texts, int32_t sheet, int32_t firstRow, const TTableColumns& columns) {
  int32_t headerReads = kHeaderRowsPerSheet;
  const TScan scan = ScanTable(texts, sheet, firstRow - 1, columns, headerReads);
  return scan.ArticleRows.empty() ? 0 : scan.ArticleRows.back() + 1;
}

std::optional<THeaderInColumns> HeaderInColumns(const TSheetTexts& texts, int32_t sheet, int32_t row, int32_t left,
                                                int32_t right) {
  const TColumnWindow window{std::max(left, 0), std::min(right, texts.ColCount(sheet) - 1) + 1};
  if (window.Left >= window.End || row < 1) return std::nullopt;
  const THeaderRow upper = ReadHeaderRow(texts, sheet, row - 2, nullptr, window);
  const auto header = HeaderAt(texts, sheet, ReadHeaderRow(texts, sheet, row - 1, &upper, window), window);
  if (!header) return std::nullopt;
  return THeaderInColumns{header->first.Row + 1, header->second.Columns};
}

std::vector<TDetectedTable> DetectTables(const TSheetTexts& texts) {
  std::vector<TDetectedTable> tables;
  for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet) DetectOnSheet(texts, sheet, tables);
  return tables;
}

}  // namespace sp
