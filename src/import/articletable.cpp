#include "import/articletable.h"

#include <sqlite3.h>

#include <array>
#include <unordered_map>

#include "platform/clock.h"
#include "support/files.h"
#include "support/text1252.h"

namespace sp {

namespace {

constexpr std::array<const char*, 3> kFieldNames = {"ARTN", "BZK", "ID"};  // by TArticleField
constexpr int kBusyTimeoutMs = 5000;
constexpr uint64_t kReadWindowMs = 100;

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// A text, or a number in its text form, can equal a searched text.
bool MayEqualText(sqlite3_stmt* statement, int column) {
  const int type = sqlite3_column_type(statement, column);
  return type != SQLITE_NULL && type != SQLITE_BLOB;
}

// The database holds UTF-8 text; the system's texts are Windows-1252.
// The columns every statement reads: the searched field, "ID", "VKEU".
std::string SelectFrom(const char* field) {
  return std::string("SELECT \"") + field + "\", \"ID\", \"VKEU\" FROM \"artikelmain\"";
}

// Columns of every statement: the searched field, "ID", "VKEU".
TArticle ArticleOf(sqlite3_stmt* statement) {
  return {Utf8ToAnsi(ColumnText(statement, 1)), sqlite3_column_double(statement, 2)};
}

struct TStatement {
  sqlite3_stmt* handle = nullptr;
  ~TStatement() { sqlite3_finalize(handle); }
};

// Resets a statement when a lookup ends, so no read lock outlives it.
class TResetGuard {
 public:
  explicit TResetGuard(sqlite3_stmt* statement) : statement_(statement) {}
  ~TResetGuard() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  TResetGuard(const TResetGuard&) = delete;
  TResetGuard& operator=(const TResetGuard&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// The type affinity rule of SQLite for a declared column type: TEXT when
// the type names no INT but CHAR, CLOB or TEXT.
bool HasTextAffinity(std::string declaredType) {
  declaredType = AnsiUpperCase(declaredType);
  const auto names = [&](const char* part) { return declaredType.find(part) != std::string::npos; };
  return !names("INT") && (names("CHAR") || names("CLOB") || names("TEXT"));
}

}  // namespace

struct TArticleTable::TImpl {
  struct TFieldLookup {
    TStatement search;  // through the index
    bool usesIndex = false;
    bool mapped = false;
    std::unordered_map<std::string, TArticle> map;  // first record per text
  };

  std::string fileName;
  sqlite3* db = nullptr;
  std::array<TFieldLookup, kFieldNames.size()> fields;
  TStatement begin, commit;
  bool reading = false;
  uint64_t readingSince = 0;

  void BeginRead() {
    if (reading) return;
    if (const int step = sqlite3_step(begin.handle); step != SQLITE_DONE) {
      sqlite3_reset(begin.handle);
      FailLookup(step);
    }
    sqlite3_reset(begin.handle);
    reading = true;
    readingSince = TickCount();
  }

  void EndRead() {
    if (!reading) return;
    sqlite3_step(commit.handle);
    sqlite3_reset(commit.handle);
    reading = false;
  }

  // Runs before the statements are finalized; close_v2 waits for them.
  ~TImpl() { sqlite3_close_v2(db); }

  [[noreturn]] void FailOpen(const std::string& reason) const {
    throw EDatabaseError("Article table " + fileName + " cannot be opened: " + reason);
  }
  // A table that cannot be read at all (locked by a writer beyond the busy
  // timeout, damaged, gone) is no failed lookup of one line: it stops the
  // transfer instead of costing every line its article.
  [[noreturn]] void FailLookup(int code) const {
    switch (code & 0xFF) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
      case SQLITE_IOERR:
      case SQLITE_CORRUPT:
      case SQLITE_NOTADB:
      case SQLITE_CANTOPEN:
      case SQLITE_NOMEM:
        throw EArticlesUnavailable("Article table " + fileName + " cannot be read: " + sqlite3_errmsg(db));
      default:
        throw EDatabaseError(std::string("Article lookup failed: ") + sqlite3_errmsg(db));
    }
  }

  void Prepare(const std::string& sql, TStatement& statement) const {
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement.handle, nullptr) != SQLITE_OK) {
      FailOpen(sqlite3_errmsg(db));
    }
  }

  std::string DeclaredType(const char* field) const {
    TStatement info;
    Prepare("SELECT type FROM pragma_table_info('artikelmain') WHERE name = ?1", info);
    sqlite3_bind_text(info.handle, 1, field, -1, SQLITE_STATIC);
    return sqlite3_step(info.handle) == SQLITE_ROW ? ColumnText(info.handle, 0) : std::string();
  }

  // Whether SQLite answers `sql` through an index rather than a scan.
  bool PlanUsesIndex(const std::string& sql) const {
    TStatement plan;
    Prepare("EXPLAIN QUERY PLAN " + sql, plan);
    bool index = false;
    while (sqlite3_step(plan.handle) == SQLITE_ROW) {
      const std::string detail = ColumnText(plan.handle, 3);
      // A search, not a scan that merely walks an index.
      if (detail.rfind("SEARCH", 0) == 0 && detail.find("INDEX") != std::string::npos) index = true;
    }
    return index;
  }

  void PrepareField(TArticleField which) {
    const char* field = kFieldNames[static_cast<size_t>(which)];
    const std::string sql = SelectFrom(field) + " WHERE \"" + field + "\" = ?1 ORDER BY rowid";
    TFieldLookup& lookup = fields[static_cast<size_t>(which)];
    Prepare(sql, lookup.search);
    // Only in a text column does "=" compare texts as they are; elsewhere
    // the map's text forms decide.
    lookup.usesIndex = HasTextAffinity(DeclaredType(field)) && PlanUsesIndex(sql);
  }

  std::optional<TArticle> Search(TFieldLookup& lookup, const std::string& text) const {
    sqlite3_stmt* statement = lookup.search.handle;
    TResetGuard reset(statement);
    sqlite3_bind_text(statement, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) return std::nullopt;
      if (step != SQLITE_ROW) FailLookup(step);
      // A NOCASE collation lets "=" match other letter cases.
      if (MayEqualText(statement, 0) && ColumnText(statement, 0) == text) return ArticleOf(statement);
    }
  }

  void ReadMap(TArticleField which, TFieldLookup& lookup) const {
    const char* field = kFieldNames[static_cast<size_t>(which)];
    TStatement scan;
    if (const int prepared = sqlite3_prepare_v2(db, (SelectFrom(field) + " ORDER BY rowid").c_str(), -1, &scan.handle,
                                                nullptr);
        prepared != SQLITE_OK) {
      FailLookup(prepared);
    }
    std::unordered_map<std::string, TArticle> map;
    for (;;) {
      const int step = sqlite3_step(scan.handle);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) FailLookup(step);
      if (MayEqualText(scan.handle, 0)) map.try_emplace(ColumnText(scan.handle, 0), ArticleOf(scan.handle));
    }
    lookup.map = std::move(map);
    lookup.mapped = true;
  }
};

TArticleTable::TArticleTable(std::string_view connectPath) : impl_(std::make_unique<TImpl>()) {
  impl_->fileName = FileName(connectPath);
  const int opened = sqlite3_open_v2(AnsiToUtf8(impl_->fileName).c_str(), &impl_->db,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (opened != SQLITE_OK) impl_->FailOpen(impl_->db ? sqlite3_errmsg(impl_->db) : sqlite3_errstr(opened));
  sqlite3_busy_timeout(impl_->db, kBusyTimeoutMs);
  // Otherwise a missing field in double quotes would be taken as a text.
  sqlite3_db_config(impl_->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  impl_->PrepareField(TArticleField::ArticleNumber);
  impl_->PrepareField(TArticleField::ShortText);
  impl_->PrepareField(TArticleField::Id);
  impl_->Prepare("BEGIN", impl_->begin);
  impl_->Prepare("COMMIT", impl_->commit);
}

TArticleTable::~TArticleTable() { Close(); }

std::string TArticleTable::FileName(std::string_view connectPath) {
  return IncludeBackslash(connectPath) + "artikelmain.db";
}

bool TArticleTable::UsesIndex(TArticleField field) const {
  return impl_->fields[static_cast<size_t>(field)].usesIndex;
}

std::optional<TArticle> TArticleTable::Find(TArticleField field, std::string_view text) {
  TImpl::TFieldLookup& lookup = impl_->fields[static_cast<size_t>(field)];
  const std::string utf8 = AnsiToUtf8(text);
  if (!lookup.usesIndex) {
    if (!lookup.mapped) impl_->ReadMap(field, lookup);
    const auto found = lookup.map.find(utf8);
    if (found == lookup.map.end()) return std::nullopt;
    return found->second;
  }
  impl_->BeginRead();
  std::optional<TArticle> article = impl_->Search(lookup, utf8);
  if (TickCount() - impl_->readingSince >= kReadWindowMs) impl_->EndRead();
  return article;
}

std::vector<TArticleEntry> TArticleTable::AllArticles() {
  TStatement scan;
  if (const int prepared = sqlite3_prepare_v2(
          impl_->db, "SELECT \"ID\", \"ARTN\", \"BZK\" FROM \"artikelmain\" ORDER BY rowid", -1, &scan.handle,
          nullptr);
      prepared != SQLITE_OK) {
    impl_->FailLookup(prepared);
  }
  std::vector<TArticleEntry> articles;
  for (;;) {
    const int step = sqlite3_step(scan.handle);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) impl_->FailLookup(step);
    articles.push_back({Utf8ToAnsi(ColumnText(scan.handle, 0)), Utf8ToAnsi(ColumnText(scan.handle, 1)),
                        Utf8ToAnsi(ColumnText(scan.handle, 2))});
  }
  return articles;
}

void TArticleTable::Close() {
  impl_->EndRead();
  for (TImpl::TFieldLookup& lookup : impl_->fields) {
    lookup.map = {};
    lookup.mapped = false;
  }
}

}  // namespace sp
