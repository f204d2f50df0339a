// What the transfer needs of the host's article table: the first article, in
// the table's own order, whose article number ("ARTN"), short description
// ("BZK") or ID ("ID", for a remembered pairing) equals a text exactly
// (case-sensitive, byte for byte). The
// implementation over the host's database is TArticleTable
// (import/articletable.h); tests give their own.
// A lookup may raise; the transfer then goes on without article data for
// that line, except for EArticlesUnavailable, which says the table cannot be
// read at all (locked by a writer, damaged, gone): that stops the transfer,
// so that no order is written with every article missing. The transfer calls
// Close when its lookups are done.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/failuretext.h"

namespace sp {

class EArticlesUnavailable : public EArticleTableError { using EArticleTableError::EArticleTableError; };

enum class TArticleField { ArticleNumber, ShortText, Id };  // "ARTN", "BZK", "ID"

struct TArticle {
  std::string Id;      // "ID" as text
  double Price = 0;    // "VKEU"; 0 when empty
};

// One article as the clerk's search lists it.
struct TArticleEntry {
  std::string Id;         // "ID" as text
  std::string Number;     // "ARTN"
  std::string ShortText;  // "BZK"
};

class IArticleLookup {
 public:
  virtual ~IArticleLookup() = default;
  virtual std::optional<TArticle> Find(TArticleField field, std::string_view text) = 0;
  // Ends a run of lookups (one transfer): what was held for it is let go,
  // and the next Find sees the table as it is then. Raises nothing.
  virtual void Close() {}
  // Every article, in the table's own order, for the clerk's search (none
  // for a lookup that cannot list). Raises as Find.
  virtual std::vector<TArticleEntry> AllArticles() { return {}; }
};

}  // namespace sp
