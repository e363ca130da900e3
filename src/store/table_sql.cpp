/*
 * Wraps the SQLite calls for preparing, binding, stepping and reading so that a failing code
 * becomes the connection's exception. TableSql holds one statement that is bound first and then
 * stepped by Run, which Value also goes through. RunSql does without TableSql and works through a
 * script of several statements.
 */
#include "store/table_sql.h"

namespace store {

SqliteStmt PrepareSql(const SqlConnection& db, const char* sql, bool persistent) {
  sqlite3_stmt* raw = nullptr;
  // No tail is asked for, so only the first statement in sql is prepared; a script needs RunSql.
  const int rc = sqlite3_prepare_v3(db.connection(), sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &raw,
                                    nullptr);
  SqliteStmt stmt(raw);
  if (rc != SQLITE_OK) db.ThrowLastError();
  return stmt;
}

bool StepSql(const SqlConnection& db, const StatementUse& use) {
  const int rc = sqlite3_step(use.get());
  if (rc == SQLITE_ROW) return true;
  // Thrown before the caller's StatementUse resets the statement, while the connection still holds
  // this step's error.
  if (rc != SQLITE_DONE) db.ThrowLastError();
  return false;
}

TableSql::TableSql(const SqlConnection& db, const char* sql) : db_(db), stmt_(PrepareSql(db, sql)) {}

TableSql& TableSql::Bind(int param, long long v) {
  if (sqlite3_bind_int64(stmt_.get(), param, v) != SQLITE_OK) db_.ThrowLastError();
  return *this;
}

TableSql& TableSql::Bind(int param, std::string_view text) {
  if (sqlite3_bind_text(stmt_.get(), param, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    db_.ThrowLastError();
  }
  return *this;
}

TableSql& TableSql::BindBlob(int param, std::string_view bytes) {
  if (sqlite3_bind_blob(stmt_.get(), param, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK) {
    db_.ThrowLastError();
  }
  return *this;
}

// The row callback must not bind this same statement: SQLite refuses new bindings between a step
// and the reset, which comes when use is destroyed.
void TableSql::Run(const std::function<void(sqlite3_stmt*)>& row) {
  StatementUse use(stmt_);
  while (StepSql(db_, use))
    if (row) row(use.get());
}

// Run goes through all the rows, and only the first sets v. A NULL there reads as 0, not as
// fallback: MAX over an empty table gives one NULL row, so Value(-1) returns 0.
long long TableSql::Value(long long fallback) {
  long long v = fallback;
  bool first = true;
  Run([&](sqlite3_stmt* s) {
    if (first) v = sqlite3_column_int64(s, 0);
    first = false;
  });
  return v;
}

void RunSql(const SqlConnection& db, const char* sql) {
  for (const char* rest = sql; rest != nullptr && *rest != '\0';) {
    sqlite3_stmt* raw = nullptr;
    // Moves rest past the statement just prepared. The next one is prepared only after this one
    // has run, so it may use a table this one creates; a failure leaves the earlier ones already
    // run.
    const int rc = sqlite3_prepare_v2(db.connection(), rest, -1, &raw, &rest);
    SqliteStmt stmt(raw);
    if (rc != SQLITE_OK) db.ThrowLastError();
    if (stmt == nullptr) continue;  // blanks or a comment at the end
    StatementUse use(stmt);
    while (StepSql(db, use)) {
    }
  }
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  // The pointer lasts only until the next step, hence the copy. It is also null for an empty BLOB,
  // which gives an empty string as NULL does.
  const void* p = sqlite3_column_blob(s, col);
  const int n = sqlite3_column_bytes(s, col);
  return p != nullptr ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

}  // namespace store
