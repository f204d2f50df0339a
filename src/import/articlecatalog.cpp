/*
 * Keeps the articles together with one upper-cased search text per article, built once in the
 * constructor. A search splits the query at blanks and keeps, in list order, the articles whose
 * text contains every word, stopping at the limit.
 */
#include "import/articlecatalog.h"

#include "support/text1252.h"

namespace sp {

TArticleCatalog::TArticleCatalog(std::vector<TArticleEntry> articles) : articles_(std::move(articles)) {
  searchTexts_.reserve(articles_.size());
  // A control character between the two, so no word matches across them.
  for (const TArticleEntry& article : articles_)
    searchTexts_.push_back(AnsiUpperCase(article.Number + '\x01' + article.ShortText));
}

std::vector<size_t> TArticleCatalog::Search(std::string_view query, size_t limit) const {
  std::vector<std::string> words;
  const std::string upper = AnsiUpperCase(query);
  size_t start = 0;
  while (start < upper.size()) {
    while (start < upper.size() && IsBlank(static_cast<unsigned char>(upper[start]))) ++start;
    size_t end = start;
    while (end < upper.size() && !IsBlank(static_cast<unsigned char>(upper[end]))) ++end;
    if (end > start) words.push_back(upper.substr(start, end - start));
    start = end;
  }
  std::vector<size_t> found;
  // With no words, every article matches, so an empty or all-blank query gives the first `limit`
  // articles, and a limit of 0 gives none.
  for (size_t index = 0; index < searchTexts_.size() && found.size() < limit; ++index) {
    bool all = true;
    for (const std::string& word : words) {
      if (searchTexts_[index].find(word) == std::string::npos) {
        all = false;
        break;
      }
    }
    if (all) found.push_back(index);
  }
  return found;
}

}  // namespace sp
