// Owners of SQLite handles: a connection or a prepared statement is released exactly once, by
// its owner, and a statement in use is reset when its use ends, even when an error unwinds.
#pragma once

#include <sqlite3.h>

#include <memory>

namespace store {

struct SqliteCloser {
  // close_v2 tolerates statements that are still alive; they are finalized by their owners.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStmt = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// One use of a prepared statement. The reset at the end ends its read, so no lock or read
// transaction outlives the call that stepped it; bindings are replaced by the next use.
class StatementUse {
 public:
  explicit StatementUse(const SqliteStmt& stmt) : stmt_(stmt.get()) {}
  ~StatementUse() { sqlite3_reset(stmt_); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

}  // namespace store
