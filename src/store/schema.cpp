#include "store/schema.h"

#include <sqlite3.h>

#include <string_view>

#include "store/cooked_day.h"
#include "store/store_error.h"
#include "store/table_sql.h"

namespace store {

namespace {

// MN and its indexes: "Normal" (NUMBER) and "Mindex" (MIZORAN, JANRU, BOOK, PAGE), the
// dish table's two orders. The same in every version.
constexpr const char* kDishTable = R"sql(
CREATE TABLE MN (
  NUMBER  INTEGER NOT NULL,
  MIZORAN BLOB    NOT NULL,
  JANRU   BLOB    NOT NULL,
  BOOK    BLOB    NOT NULL,
  PAGE    INTEGER NOT NULL,
  JIKAN   INTEGER NOT NULL,
  CAL     INTEGER NOT NULL,
  ZAIRYOU BLOB    NOT NULL,
  HIZUKE  BLOB    NOT NULL,
  MEMO    BLOB    NOT NULL,
  "CHECK" INTEGER NOT NULL
);
CREATE INDEX Normal ON MN(NUMBER);
CREATE INDEX Mindex ON MN(MIZORAN, JANRU, BOOK, PAGE);
)sql";

// Every table beside MN, as the current version has them; each statement makes a table only
// where it is missing.
constexpr const char* kSideTables = R"sql(
CREATE TABLE IF NOT EXISTS COOKED (
  NUMBER INTEGER NOT NULL,
  DAY    TEXT    NOT NULL,
  PRIMARY KEY (NUMBER, DAY)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS MARKED (
  NUMBER INTEGER PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS SHELF (
  ZAIRYOU BLOB    PRIMARY KEY,
  PLACE   INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS STAPLE (
  ZAIRYOU BLOB PRIMARY KEY
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS PLAN (
  DAY    TEXT    NOT NULL,
  NUMBER INTEGER NOT NULL UNIQUE,
  PRIMARY KEY (DAY, NUMBER)
) WITHOUT ROWID;
)sql";
constexpr int kSideTableCount = 5;

// cooked_day(HIZUKE): the history's day of a date field, NULL when it holds no date. The
// migration asks the program's own rule rather than a second one written in SQL.
void CookedDaySql(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const void* p = sqlite3_value_blob(argv[0]);
  const int n = sqlite3_value_bytes(argv[0]);
  if (p == nullptr) return sqlite3_result_null(ctx);
  const auto day = CookedDay(std::string_view(static_cast<const char*>(p), static_cast<size_t>(n)));
  if (!day) return sqlite3_result_null(ctx);
  sqlite3_result_text(ctx, day->data(), static_cast<int>(day->size()), SQLITE_TRANSIENT);
}

// The file's connection while its tables are made or brought forward: a failure says which
// could not be done.
class SchemaWork final : public SqlConnection {
 public:
  SchemaWork(sqlite3* db, const std::string& path, const char* failed) : db_(db), path_(path), failed_(failed) {}
  sqlite3* connection() const override { return db_; }
  [[noreturn]] void ThrowLastError() const override {
    throw StoreError(path_, std::string(failed_) + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_;
  const std::string& path_;
  const char* failed_;
};

constexpr const char* kVersion = "PRAGMA user_version";
constexpr const char* kTablesThere =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
    "name IN ('COOKED', 'MARKED', 'SHELF', 'STAPLE', 'PLAN')";

std::string VersionSql() { return "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";\n"; }

}  // namespace

void CreateSchema(sqlite3* db, const std::string& path) {
  const SchemaWork file(db, path, "データベースを作れません: ");
  RunSql(file, "BEGIN IMMEDIATE");
  RunSql(file, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
  RunSql(file, kDishTable);
  RunSql(file, kSideTables);
  RunSql(file, VersionSql().c_str());
  RunSql(file, "COMMIT");
}

void BringForward(sqlite3* db, const std::string& path) {
  const SchemaWork file(db, path, "献立データベースを新しい形式にできません: ");
  // Read first, without a write lock: a file already current opens as before, also when the
  // user made it read-only.
  int version = static_cast<int>(TableSql(file, kVersion).Value());
  if (version > kSchemaVersion) {
    throw StoreError(path, "新しい版のプログラムが作った献立データベースです（形式 " +
                               std::to_string(version) + "）");
  }
  if (version == kSchemaVersion && TableSql(file, kTablesThere).Value() == kSideTableCount) return;

  if (sqlite3_create_function_v2(db, "cooked_day", 1,
                                 SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                 CookedDaySql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    file.ThrowLastError();
  }
  RunSql(file, "BEGIN IMMEDIATE");
  try {
    // Asked again under the lock: another program may have brought it forward meanwhile.
    version = static_cast<int>(TableSql(file, kVersion).Value());
    RunSql(file, kSideTables);
    if (version < 2) {
      RunSql(file,
             "INSERT OR IGNORE INTO COOKED (NUMBER, DAY) "
             "SELECT NUMBER, d FROM (SELECT NUMBER, cooked_day(HIZUKE) AS d FROM MN) "
             "WHERE d IS NOT NULL");
    }
    if (version < kSchemaVersion) RunSql(file, VersionSql().c_str());
    RunSql(file, "COMMIT");
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace store
