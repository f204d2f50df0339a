/*
 * Classifies cell texts by their shape alone. One test asks whether a description opens with a sum
 * or note word; others ask whether a text looks numeric or like an article number, a code, a
 * position, words or a unit. FindSummary scans at most the first four words in the first 120
 * bytes, normalizes each with NormalizeHeader and rates it through substring rules and a sorted
 * word table. The other tests trim the text and look only at bytes: digits, separators, blanks and
 * the letters IsWordLetter accepts. None of them converts a number.
 */
#include "import/cellshapes.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>

#include "import/headerwords.h"
#include "support/text1252.h"

namespace sp {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Sum and note words are looked for among a description's first words only.
constexpr size_t kSummaryWords = 4;
// A longer description is cut at this byte before words are looked for, which may split a word.
constexpr size_t kSummaryBytes = 120;

// Rates a word that is already normalized. The table holds uppercase ASCII spellings, so only
// words that NormalizeHeader brings to that form can match.
TSummaryStrength SummaryStrength(std::string_view w) {
  // Sorted, for a binary search: a description's first words are looked up on every row.
  static constexpr std::pair<std::string_view, TSummaryStrength> kWords[] = {
      {"ABZGL", TSummaryStrength::Weak},         {"ABZUEGLICH", TSummaryStrength::Weak},
      {"ANGEBOTSBETRAG", TSummaryStrength::Strong}, {"AUFTRAGSWERT", TSummaryStrength::Strong},
      {"BROUGHT", TSummaryStrength::Strong},     {"BRUTTO", TSummaryStrength::Weak},
      {"BRUTTOBETRAG", TSummaryStrength::Strong}, {"BTW", TSummaryStrength::Strong},
      {"CARRIED", TSummaryStrength::Strong},     {"DESCUENTO", TSummaryStrength::Weak},
      {"DISCOUNT", TSummaryStrength::Weak},      {"ENDBETRAG", TSummaryStrength::Strong},
      {"ENVIO", TSummaryStrength::Weak},         {"FRACHT", TSummaryStrength::Weak},
      {"FRACHTKOSTEN", TSummaryStrength::Weak},  {"FRAIS", TSummaryStrength::Weak},
      {"FREIGHT", TSummaryStrength::Weak},       {"GESAMT", TSummaryStrength::Strong},
      {"GESAMTBETRAG", TSummaryStrength::Strong}, {"GST", TSummaryStrength::Strong},
      {"HST", TSummaryStrength::Strong},         {"IMPONIBILE", TSummaryStrength::Strong},
      {"IMPONIBLE", TSummaryStrength::Strong},   {"IVA", TSummaryStrength::Strong},
      {"KORTING", TSummaryStrength::Weak},       {"MEHRWERTSTEUER", TSummaryStrength::Strong},
      {"MWST", TSummaryStrength::Strong},        {"NACHLASS", TSummaryStrength::Weak},
      {"NETTO", TSummaryStrength::Weak},         {"NETTOBETRAG", TSummaryStrength::Strong},
      {"PORT", TSummaryStrength::Weak},          {"PORTO", TSummaryStrength::Weak},
      {"RABATT", TSummaryStrength::Weak},        {"RECHNUNGSBETRAG", TSummaryStrength::Strong},
      {"REMISE", TSummaryStrength::Weak},        {"SALESTAX", TSummaryStrength::Strong},
      {"SCONTO", TSummaryStrength::Weak},        {"SHIPPING", TSummaryStrength::Weak},
      {"SKONTO", TSummaryStrength::Weak},        {"SOMME", TSummaryStrength::Strong},
      {"SPEDIZIONE", TSummaryStrength::Weak},    {"SUM", TSummaryStrength::Strong},
      {"TRANSPORTKOSTEN", TSummaryStrength::Weak}, {"TVA", TSummaryStrength::Strong},
      {"UMSATZSTEUER", TSummaryStrength::Strong}, {"UST", TSummaryStrength::Strong},
      {"VAT", TSummaryStrength::Strong},         {"VERSAND", TSummaryStrength::Weak},
      {"VERSANDKOSTEN", TSummaryStrength::Weak}, {"VERZENDKOSTEN", TSummaryStrength::Weak},
      {"VORTRAG", TSummaryStrength::Strong},     {"VRACHT", TSummaryStrength::Weak},
      {"WARENWERT", TSummaryStrength::Strong},   {"ZUZUEGLICH", TSummaryStrength::Weak},
      {"ZZGL", TSummaryStrength::Weak},
  };
  static_assert(std::is_sorted(std::begin(kWords), std::end(kWords),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
  // These tests run before the table and catch compounds: a word ending in "SUMME", or holding
  // "TOTAL", "TOTAAL" or "UEBERTRAG" anywhere, is strong, e.g. "SUBTOTAL".
  if (w.ends_with("SUMME") || w.find("TOTAL") != std::string_view::npos || w.find("TOTAAL") != std::string_view::npos ||
      w.find("UEBERTRAG") != std::string_view::npos) {
    return TSummaryStrength::Strong;
  }
  // Only an exact match counts, so "SUMS" gives None even though "SUM" is listed.
  const auto* found = std::lower_bound(std::begin(kWords), std::end(kWords), w,
                                       [](const auto& entry, std::string_view word) { return entry.first < word; });
  return found != std::end(kWords) && found->first == w ? found->second : TSummaryStrength::None;
}

}  // namespace

bool IsWordLetter(unsigned char c) {
  // Letters are ASCII A to Z in both cases, every byte from 0xC0 up except two, and seven listed
  // bytes below 0xA0.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7) ||
         c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

TSummary FindSummary(std::string_view description) {
  description = description.substr(0, std::min(description.size(), kSummaryBytes));
  size_t words = 0;
  size_t i = 0;
  while (i < description.size() && words < kSummaryWords) {
    if (!IsWordLetter(static_cast<unsigned char>(description[i]))) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < description.size() && IsWordLetter(static_cast<unsigned char>(description[i]))) ++i;
    // Every letter run counts as a word whether it matches or not. With "1 x Pos. A B Versand",
    // the words x, Pos, A and B use up the four, and "Versand" is never reached.
    ++words;
    const std::string_view word = description.substr(start, i - start);
    const TSummaryStrength strength = SummaryStrength(NormalizeHeader(word));
    // Returns the original slice of description, not its normalized form, so the result views the
    // caller's bytes; the first rated word wins, whether strong or weak.
    if (strength != TSummaryStrength::None) return {word, strength};
  }
  return {};
}

bool LooksNumeric(std::string_view text) {
  text = Trim(text);
  size_t skipped = 0;
  // Up to four leading non-digits are skipped, so "EUR 12" is numeric and "Euro 5" is not. A ','
  // or '.' directly before a digit counts at once, so ",5" and "ca.5" are numeric.
  while (!text.empty() && skipped < 4 && !IsDigit(text.front())) {
    const char c = text.front();
    if (c == ',' || c == '.') {
      if (text.size() > 1 && IsDigit(text[1])) return true;
    }
    text.remove_prefix(1);
    ++skipped;
  }
  return !text.empty() && IsDigit(text.front());
}

bool LooksLikeArticleNumber(std::string_view text) {
  text = Trim(text);
  // Allows at most 40 bytes and three blanks. A text with blanks also needs a digit, so "AB 12"
  // passes and "Blue box" fails; a single word such as "ABC" passes without one.
  if (text.empty() || text.size() > 40) return false;
  const auto blanks = std::count(text.begin(), text.end(), ' ');
  if (blanks > 3) return false;
  return blanks == 0 || std::any_of(text.begin(), text.end(), IsDigit);
}

bool LooksLikeCode(std::string_view text) {
  text = Trim(text);
  if (!LooksLikeArticleNumber(text)) return false;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    // Each blank-separated word needs a digit unless it is the whole text: "A1 B2" and "ABC" pass,
    // "AB 12" fails. Empty words from double blanks are skipped, and the loop ends once start
    // passes the end.
    if (end - start < text.size() && !word.empty() && std::none_of(word.begin(), word.end(), IsDigit)) return false;
    start = end + 1;
  }
  return true;
}

// Outline numbers run long, but positions rarely pass four digits: a
// longer plain number ("100234") is an article's code.
bool LooksLikePosition(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.size() > 16 || !IsDigit(text.front())) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.' || c == ','; })) return false;
  // A plain number passes with up to four digits, one with a separator at any length: "1234" and
  // "1.10" pass, "12345" fails.
  return text.size() <= 4 || text.find_first_of(".,") != std::string_view::npos;
}

bool LooksLikeWords(std::string_view text) {
  const auto letter = [](char c) { return IsWordLetter(static_cast<unsigned char>(c)); };
  // Counts letters anywhere, without trimming: "Box" passes, while "A1" and "12 %" fail.
  return std::count_if(text.begin(), text.end(), letter) >= 3;
}

bool LooksLikeUnit(std::string_view text) {
  // Needs up to eight bytes after trimming, one word, no digit and at least one letter: "Stk"
  // passes, while "m2" and "lfd m" fail.
  text = Trim(text);
  return !text.empty() && text.size() <= 8 && std::none_of(text.begin(), text.end(), IsDigit) &&
         text.find(' ') == std::string_view::npos &&
         std::any_of(text.begin(), text.end(), [](char c) { return IsWordLetter(static_cast<unsigned char>(c)); });
}

}  // namespace sp
