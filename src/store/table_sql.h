// A prepared statement on the dish table's connection, for the tables beside MN: errors come
// back as the table's own StoreError, and every use ends with a reset, so no read outlives it.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>
#include <string_view>

#include "store/dish_table.h"
#include "store/sqlite_handle.h"

namespace store {

class TableSql {
 public:
  TableSql(const DishTable& table, const char* sql);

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
  const DishTable& table_;
  SqliteStmt stmt_;
};

// One statement run once (no result rows looked at).
void RunSql(const DishTable& table, const char* sql);

// A column as text (TEXT or BLOB bytes), empty for NULL.
std::string ColumnText(sqlite3_stmt* s, int col);

}  // namespace store
