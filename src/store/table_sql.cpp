#include "store/table_sql.h"

namespace store {

TableSql::TableSql(const DishTable& table, const char* sql) : table_(table) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(table.connection(), sql, -1, &raw, nullptr);
  stmt_.reset(raw);
  if (rc != SQLITE_OK) table.ThrowLastError();
}

TableSql& TableSql::Bind(int param, long long v) {
  if (sqlite3_bind_int64(stmt_.get(), param, v) != SQLITE_OK) table_.ThrowLastError();
  return *this;
}

TableSql& TableSql::Bind(int param, std::string_view text) {
  if (sqlite3_bind_text(stmt_.get(), param, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    table_.ThrowLastError();
  }
  return *this;
}

TableSql& TableSql::BindBlob(int param, std::string_view bytes) {
  if (sqlite3_bind_blob(stmt_.get(), param, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK) {
    table_.ThrowLastError();
  }
  return *this;
}

void TableSql::Run(const std::function<void(sqlite3_stmt*)>& row) {
  StatementUse use(stmt_);
  for (;;) {
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE) return;
    if (rc != SQLITE_ROW) table_.ThrowLastError();
    if (row) row(use.get());
  }
}

long long TableSql::Value(long long fallback) {
  long long v = fallback;
  bool first = true;
  Run([&](sqlite3_stmt* s) {
    if (first) v = sqlite3_column_int64(s, 0);
    first = false;
  });
  return v;
}

void RunSql(const DishTable& table, const char* sql) { TableSql(table, sql).Run(); }

std::string ColumnText(sqlite3_stmt* s, int col) {
  const void* p = sqlite3_column_blob(s, col);
  const int n = sqlite3_column_bytes(s, col);
  return p != nullptr ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

}  // namespace store
