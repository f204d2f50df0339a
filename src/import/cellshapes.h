// What a cell text of a table looks like: a letter or digit, a number, an
// article's code, a position number, a unit, and the sum, VAT, carry-over,
// discount and freight words that mark a row as no article. Shared by the
// table detection's header and row readings.
//
// Texts are Windows-1252. Pure functions; no state, no threads; raise
// nothing but allocation failures. Any input length is accepted.
#pragma once

#include <cstdint>
#include <string_view>

namespace sp {

// A letter of a word in Windows-1252: ASCII letters and the accented ones.
bool IsWordLetter(unsigned char c);

// A quantity or a price: a number, possibly after a sign or a currency ("12,50", "-3", "€ 4", ",5").
bool LooksNumeric(std::string_view text);
// A code rather than words: short, at most three blanks, and a digit or no blank at all.
bool LooksLikeArticleNumber(std::string_view text);
// A code among words: one word, or words that each hold a digit ("4711 02").
bool LooksLikeCode(std::string_view text);
// A position number: "1", "12", "010", "1.2.3", "01.02.0010"; not a long plain number.
bool LooksLikePosition(std::string_view text);
// Words: at least three letters, unlike an amount with its currency ("12,50 €").
bool LooksLikeWords(std::string_view text);
// A unit: a short word without digits or blanks ("Stk", "m²", "psch").
bool LooksLikeUnit(std::string_view text);

// Whether a word always marks a sum row (Strong: "Summe", "MwSt", "Übertrag"),
// or only one that is not charged like an article (Weak: "Fracht", "Rabatt").
enum class TSummaryStrength : uint8_t { None, Weak, Strong };

struct TSummary {
  std::string_view Word;  // as it stands in the description; a view into it
  TSummaryStrength Strength = TSummaryStrength::None;
};

// The first sum word among the first few words of `description`.
TSummary FindSummary(std::string_view description);

}  // namespace sp
