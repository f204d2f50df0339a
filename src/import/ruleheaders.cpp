/*
 * Finds, stores and reads back the header row above an import rule's rows. CaptureRuleHeaders
 * resolves the rule's sheet, row range and source columns, asks FindHeaderRow for the row heading
 * them, then keeps the non-empty texts of that row's columns and the last article row below it.
 * EncodeRuleHeaders turns the result into a line-based text, and DecodeRuleHeaders parses that
 * text back, refusing anything out of bounds or out of order. HeaderTextAt is the one reading of a
 * header cell, and both the search and the capture use it.
 */
#include "import/ruleheaders.h"

#include <algorithm>

#include "import/headerwords.h"
#include "import/rulemarks.h"
#include "import/sourceitems.h"
#include "support/text1252.h"
#include "support/texttools.h"
#include "workbook/cellreference.h"

namespace sp {

namespace {

// A header row lies this close above the rows it heads: far enough for a
// table split around its headings and sums, near enough to stay cheap.
constexpr int32_t kMaxHeaderSearch = 200;
// Without a header word the vocabulary knows, only a row right above the
// rule's rows is taken for its header.
constexpr int32_t kMaxPlainHeaderSearch = 30;
// Bounds what a decoded text may hold: the columns and a little for the
// rows.
constexpr size_t kMaxEncodedLength = kMaxHeaderColumns * (kMaxHeaderTextLength + 8) + 64;

constexpr std::string_view kMagic = "@@HEADERS 1@@";

// Counts ASCII letters and every byte from 0xC0 up, which in Windows-1252 takes in the accented
// letters. Digits, signs and blanks make no word, so a row of numbers or sums is not taken for a
// header.
bool HasLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0xC0;
  });
}

// Gives the 0-based column of the first item in `source` that names a sheet column, or -1 when
// none does, as for an empty cell.
int32_t FirstColumnOf(std::string_view source) {
  for (const TSourceItem& item : ParseSourceItems(source)) {
    const int32_t column = ExcelColumnIndex(item.ColumnName);
    if (column >= 0) return column;
  }
  return -1;
}

// The row above `firstRow` that the rule's columns head: the one with most
// header words of the vocabulary (the nearest of those), else the nearest
// row right above in which every column holds a word. An article row can
// hold a word the vocabulary knows ("Stk"), a header row holds more.
int32_t FindHeaderRow(const TSheetTexts& texts, int32_t sheet, int32_t firstRow, const std::vector<int32_t>& columns) {
  // Rows are Excel numbers, so the search stops at row 1 or 200 rows up, whichever it reaches
  // first.
  const int32_t lowest = std::max(1, firstRow - kMaxHeaderSearch);
  // A row must beat this count to win. With one column, one known word is enough (0 to beat); with
  // two or more, at least two are needed (1 to beat). This needs a non-empty `columns`, which
  // CaptureRuleHeaders checks.
  size_t bestKnown = std::min<size_t>(2, columns.size()) - 1;
  int32_t best = 0;
  int32_t plain = 0;
  // Walks upward from the nearest row, and since the test below is strict, a tie keeps the nearer
  // row. Example: firstRow 10 with three columns; row 9 has one known word (not above 1), row 6
  // has three, so row 6 wins.
  for (int32_t row = firstRow - 1; row >= lowest; --row) {
    size_t known = 0;
    size_t words = 0;
    for (const int32_t column : columns) {
      const std::string text = HeaderTextAt(texts, sheet, column, row);
      if (MeaningOfHeader(text) != THeaderMeaning::None) ++known;
      if (HasLetter(text)) ++words;
    }
    if (known > bestKnown) {
      bestKnown = known;
      best = row;
    }
    // The `plain == 0` test keeps only the nearest such row, and the bound keeps it within 30 rows
    // of the rule's rows.
    if (plain == 0 && words == columns.size() && row >= firstRow - kMaxPlainHeaderSearch) plain = row;
  }
  // 0 means no row was found, since Excel rows start at 1.
  return best ? best : plain;
}

}  // namespace

const std::string* TRuleHeaders::TextOf(int32_t column) const {
  // The binary search needs Columns in strictly ascending order. Capture builds them in column
  // order, and decode enforces it.
  const auto found = std::lower_bound(Columns.begin(), Columns.end(), column,
                                      [](const auto& entry, int32_t c) { return entry.first < c; });
  return found != Columns.end() && found->first == column ? &found->second : nullptr;
}

std::string HeaderTextAt(const TSheetTexts& texts, int32_t sheet, int32_t column, int32_t headerRow) {
  // CellText takes 0-based rows, so headerRow - 1 is the Excel row itself. For example, headerRow
  // 5 reads 0-based row 4 and, when that is blank, row 3, the upper half of a two-row header.
  std::string text = texts.CellText(sheet, column, headerRow - 1);
  if (Trim(text).empty() && headerRow > 1) text = texts.CellText(sheet, column, headerRow - 2);
  // The text is cut before line breaks are replaced and before trimming, so the result can be
  // shorter than the limit. Windows-1252 has one byte per character, so no character is split.
  if (text.size() > kMaxHeaderTextLength) text.resize(kMaxHeaderTextLength);
  // With no line breaks left, a header fits on a single line of the encoded text.
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return std::string(Trim(text));
}

std::vector<int32_t> RuleSourceColumns(const TImportRule& rule) {
  std::vector<int32_t> columns;
  for (const TRuleColumn ruleColumn : kSourceRuleColumns) {
    for (const TSourceItem& item : ParseSourceItems(rule[ruleColumn])) {
      const int32_t column = ExcelColumnIndex(item.ColumnName);
      if (column >= 0) columns.push_back(column);
    }
  }
  // Several source cells may read the same column; sorting and dropping repeats gives each column
  // once to the header search.
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  return columns;
}

TTableColumns RuleTableColumns(const TImportRule& rule) {
  TTableColumns table;
  // Each meaning gets -1 when the rule names no column for it.
  table[THeaderMeaning::Position] = FirstColumnOf(rule[rcPos]);
  table[THeaderMeaning::Quantity] = FirstColumnOf(rule[rcStock]);
  table[THeaderMeaning::Unit] = FirstColumnOf(rule[rcUnit]);
  table[THeaderMeaning::Description1] = FirstColumnOf(rule[rcDescription1]);
  table[THeaderMeaning::Description2] = FirstColumnOf(rule[rcDescription2]);
  table[THeaderMeaning::ArticleNumber] = FirstColumnOf(rule[rcArticleNumber]);
  table[THeaderMeaning::LongText] = FirstColumnOf(rule[rcLongText]);
  table[THeaderMeaning::UnitPrice] = FirstColumnOf(rule[rcPrice]);
  table[THeaderMeaning::Discount] = FirstColumnOf(rule[rcDiscount]);
  return table;
}

int32_t RuleSheet(const TImportRule& rule, const TSheetTexts& texts) {
  // The caption must match exactly; when two sheets share a caption, the first is taken.
  for (int32_t sheet = 0; sheet < texts.SheetCount(); ++sheet)
    if (texts.Caption(sheet) == rule[rcSheet]) return sheet;
  return -1;
}

std::optional<TRuleHeaders> CaptureRuleHeaders(const TImportRule& rule, const TSheetTexts& texts) {
  const int32_t sheet = RuleSheet(rule, texts);
  const TRuleRowRange range = RuleRowRange(rule);
  const std::vector<int32_t> columns = RuleSourceColumns(rule);
  // First must be above 1 so that a row lies above it to head it. When only the last row is given,
  // First has taken its value.
  if (sheet < 0 || !range.Named || range.First <= 1 || columns.empty()) return std::nullopt;
  TRuleHeaders headers;
  headers.HeaderRow = FindHeaderRow(texts, sheet, range.First, columns);
  if (headers.HeaderRow == 0) return std::nullopt;
  const int32_t colCount = texts.ColCount(sheet);
  // Keeps every column of the header row that holds a text, not only those the rule reads, up to
  // kMaxHeaderColumns texts.
  for (int32_t column = 0; column < colCount && headers.Columns.size() < kMaxHeaderColumns; ++column) {
    std::string text = HeaderTextAt(texts, sheet, column, headers.HeaderRow);
    if (!text.empty()) headers.Columns.emplace_back(column, std::move(text));
  }
  // Article rows are sought from the row just below the header, using the rule's own column for
  // each meaning.
  headers.LastArticleRow = LastArticleRow(texts, sheet, headers.HeaderRow + 1, RuleTableColumns(rule));
  return headers;
}

std::string EncodeRuleHeaders(const TRuleHeaders& headers) {
  // The lines are joined with CR LF: the marker, then R= with the header row, L= with the last
  // article row, then one line per column as column name, '=' and text. Example: header row 5,
  // last row 40 and column 0 "Pos" give four lines, the last being A=Pos.
  std::string text = std::string(kMagic) + "\r\nR=" + std::to_string(headers.HeaderRow) +
                     "\r\nL=" + std::to_string(headers.LastArticleRow);
  for (const auto& [column, header] : headers.Columns) text += "\r\n" + ExcelColumnName(column) + "=" + header;
  return text;
}

std::optional<TRuleHeaders> DecodeRuleHeaders(std::string_view text) {
  // The size is checked first, so an oversized text is never split into lines.
  if (text.size() > kMaxEncodedLength) return std::nullopt;
  const std::vector<std::string> lines = TextToLines(text);
  // The text must hold the three fixed lines and at most kMaxHeaderColumns column lines.
  if (lines.size() < 3 || lines[0] != kMagic || lines.size() > kMaxHeaderColumns + 3) return std::nullopt;
  // rfind from position 0 only tests whether the line starts with the prefix.
  if (lines[1].rfind("R=", 0) != 0 || lines[2].rfind("L=", 0) != 0) return std::nullopt;
  TRuleHeaders headers;
  headers.HeaderRow = RuleRowNumber(std::string_view(lines[1]).substr(2));
  headers.LastArticleRow = RuleRowNumber(std::string_view(lines[2]).substr(2));
  // RuleRowNumber gives 0 for a text that is no number, so a header row of 0 is refused; a last
  // article row of 0 stands for none.
  if (headers.HeaderRow <= 0 || headers.LastArticleRow < 0) return std::nullopt;
  for (size_t i = 3; i < lines.size(); ++i) {
    // The first '=' ends the column name; the header text after it may hold further '=' signs.
    const size_t equals = lines[i].find('=');
    if (equals == std::string::npos) return std::nullopt;
    const int32_t column = ExcelColumnIndex(std::string_view(lines[i]).substr(0, equals));
    const std::string_view header = std::string_view(lines[i]).substr(equals + 1);
    if (column < 0 || header.empty() || header.size() > kMaxHeaderTextLength) return std::nullopt;
    // Columns must ascend strictly, which rules out repeats and keeps TextOf's binary search
    // valid.
    if (!headers.Columns.empty() && headers.Columns.back().first >= column) return std::nullopt;
    headers.Columns.emplace_back(column, std::string(header));
  }
  return headers;
}

}  // namespace sp
