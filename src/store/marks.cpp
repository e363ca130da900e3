#include "store/marks.h"

#include <sqlite3.h>

#include "store/sqlite_handle.h"

namespace store {
namespace {

// INTERIM (plan-week): stands in for the marks API of the schema-2 store until it is merged;
// it opens its own connection per call and makes the table itself. Drop at merge.
class MarksDb {
 public:
  explicit MarksDb(const DishTable& table) : path_(table.path()) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) Fail();
    sqlite3_busy_timeout(db_.get(), 5000);
    Exec("CREATE TABLE IF NOT EXISTS MARKED (NUMBER INTEGER PRIMARY KEY)");
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
  }
  SqliteStmt Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &s, nullptr) != SQLITE_OK) Fail();
    return SqliteStmt(s);
  }
  int Step(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail();
    return rc;
  }

 private:
  [[noreturn]] void Fail() { throw StoreError(path_, db_ ? sqlite3_errmsg(db_.get()) : "cannot open"); }
  std::string path_;
  SqliteDb db_;
};

}  // namespace

bool IsMarked(DishTable& table, int number) {
  MarksDb db(table);
  const SqliteStmt s = db.Prepare("SELECT 1 FROM MARKED WHERE NUMBER = ?1");
  sqlite3_bind_int(s.get(), 1, number);
  return db.Step(s.get()) == SQLITE_ROW;
}

void SetMarked(DishTable& table, int number, bool marked) {
  MarksDb db(table);
  const SqliteStmt s = db.Prepare(marked ? "INSERT OR IGNORE INTO MARKED (NUMBER) VALUES (?1)"
                                         : "DELETE FROM MARKED WHERE NUMBER = ?1");
  sqlite3_bind_int(s.get(), 1, number);
  db.Step(s.get());
}

std::vector<int> MarkedNumbers(DishTable& table) {
  MarksDb db(table);
  const SqliteStmt s = db.Prepare("SELECT NUMBER FROM MARKED ORDER BY NUMBER");
  std::vector<int> out;
  while (db.Step(s.get()) == SQLITE_ROW) out.push_back(sqlite3_column_int(s.get(), 0));
  return out;
}

void ClearMarks(DishTable& table) { MarksDb(table).Exec("DELETE FROM MARKED"); }

}  // namespace store
