// The host's article table: the table "artikelmain" of the SQLite database
// file "artikelmain.db" in the folder the order names as ConnectPath, opened
// read-only, so the host may go on writing it. Lookups find the first record
// in the table's own order (rowid) whose "ARTN" or "BZK" holds exactly the
// text asked for (character for character, letter case counting; a number
// stored there counts with its text form, binary values never match) and
// read its "ID" as text and its "VKEU" as a number. The database holds UTF-8
// text, as SQLite does; texts cross here to and from Windows-1252.
//
// A field with a usable index of the file is searched through it with
// statements prepared once; a field without one is read once per run of
// lookups, on its first lookup, into a map that Close drops. Lookups run in
// read transactions of at most about 100 ms each (one lookup costs a lock,
// a stat and a read of the file's header otherwise), and Close ends the
// last one, so the host's writers wait no longer than that; in WAL mode
// they do not wait at all. Nothing is ever written to the file, no index
// created.
//
// Not thread-safe: one thread per object. Opening raises EDatabaseError
// "Article table <file> cannot be opened: <reason>" when the file is
// missing, unreadable, not a database, or lacks the table or a field; a
// lookup that fails raises EDatabaseError "Article lookup failed: <reason>",
// or EArticlesUnavailable "Article table <file> cannot be read: <reason>"
// when the file cannot be read at all (still locked by a writer after five
// seconds, damaged, unreadable).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "import/articlelookup.h"
#include "platform/errors.h"

namespace sp {

class EDatabaseError : public EArticleTableError { using EArticleTableError::EArticleTableError; };

class TArticleTable : public IArticleLookup {
 public:
  // `connectPath` is the order's ConnectPath (Windows-1252).
  explicit TArticleTable(std::string_view connectPath);
  ~TArticleTable() override;
  TArticleTable(const TArticleTable&) = delete;
  TArticleTable& operator=(const TArticleTable&) = delete;

  std::optional<TArticle> Find(TArticleField field, std::string_view text) override;
  void Close() override;
  std::vector<TArticleEntry> AllArticles() override;
  // Whether lookups of `field` go through an index of the file.
  bool UsesIndex(TArticleField field) const;

  // The database file for a ConnectPath.
  static std::string FileName(std::string_view connectPath);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace sp
