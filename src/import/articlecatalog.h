// The clerk's article search in the "Ergebnis" tab: the articles of the
// host's article table (ID, article number, short description), read once,
// searched in memory at every keystroke. A search takes the words of the
// query (divided by blanks) and lists the articles whose article number or
// short description holds every word, in any letter case (Windows-1252
// upper case), in the table's order, up to a limit; an empty query lists
// the first articles.
//
// Value type; Search is const and may run on any thread. Raises nothing but
// allocation failures.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "import/articlelookup.h"

namespace sp {

class TArticleCatalog {
 public:
  TArticleCatalog() = default;
  explicit TArticleCatalog(std::vector<TArticleEntry> articles);

  size_t Count() const { return articles_.size(); }
  // Indexes into Article(), at most `limit`.
  std::vector<size_t> Search(std::string_view query, size_t limit) const;
  // REQUIRES: index < Count().
  const TArticleEntry& Article(size_t index) const { return articles_[index]; }

 private:
  std::vector<TArticleEntry> articles_;
  std::vector<std::string> searchTexts_;  // upper-cased number and short text, by article
};

}  // namespace sp
