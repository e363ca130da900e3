// The store's one way to run SQL on a connection: statements prepared, bound and stepped with
// every failure thrown as the connection's own StoreError, and every use ended with a reset,
// so no read outlives it.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>
#include <string_view>

#include "store/sql_connection.h"
#include "store/sqlite_handle.h"

namespace store {

// A statement kept for the whole run (persistent) or for one use.
SqliteStmt PrepareSql(const SqlConnection& db, const char* sql, bool persistent = false);
// One step of a statement in use: true on a row, false when it is done.
bool StepSql(const SqlConnection& db, const StatementUse& use);

// A statement prepared for one use, for the tables beside MN and the schema.
class TableSql {
 public:
  TableSql(const SqlConnection& db, const char* sql);

  TableSql& Bind(int param, long long v);
  // The text is copied: the caller's buffer may go before the step.
  TableSql& Bind(int param, std::string_view text);
  // The same as a BLOB, for the keys that are Shift-JIS texts.
  TableSql& BindBlob(int param, std::string_view bytes);
  // Steps to the end, calling row for each result row; the bindings then stay for the next use.
  void Run(const std::function<void(sqlite3_stmt*)>& row = {});
  // The first column of the first row, or fallback when there is none.
  long long Value(long long fallback = 0);

 private:
  const SqlConnection& db_;
  SqliteStmt stmt_;
};

// Every statement of sql run once, in turn (no result rows looked at).
void RunSql(const SqlConnection& db, const char* sql);

// A column as text (TEXT or BLOB bytes), empty for NULL.
std::string ColumnText(sqlite3_stmt* s, int col);

}  // namespace store
