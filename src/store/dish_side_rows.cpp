#include "store/dish_side_rows.h"

#include "store/table_sql.h"

namespace store {
namespace {

const char* const kSideTables[] = {"COOKED", "MARKED", "PLAN"};

// Rows on their way to a new number are parked this far up, clear of every 16-bit number,
// so that no step of the move meets a row still waiting under its old number.
constexpr long long kParked = 1LL << 40;

}  // namespace

void ForgetDish(const DishTable& table, int number) {
  for (const char* t : kSideTables) {
    const std::string sql = std::string("DELETE FROM ") + t +
                            " WHERE NUMBER = ?1 AND NOT EXISTS (SELECT 1 FROM MN WHERE NUMBER = ?1)";
    TableSql(table, sql.c_str()).Bind(1, number).Run();
  }
}

void ForgetStaleAboveHighest(const DishTable& table) {
  for (const char* t : kSideTables) {
    const std::string sql =
        std::string("DELETE FROM ") + t + " WHERE NUMBER > (SELECT coalesce(max(NUMBER), 0) FROM MN)";
    TableSql(table, sql.c_str()).Run();
  }
}

bool BeforeNewNumbers(const DishTable& table) {
  bool any = false;
  for (const char* t : kSideTables) {
    const std::string rows = std::string("SELECT EXISTS (SELECT 1 FROM ") + t + ")";
    if (TableSql(table, rows.c_str()).Value() == 0) continue;
    const std::string drop = std::string("DELETE FROM ") + t + " WHERE NUMBER NOT IN (SELECT NUMBER FROM MN)";
    TableSql(table, drop.c_str()).Run();
    any |= TableSql(table, rows.c_str()).Value() != 0;
  }
  if (!any) return false;
  // A table of the connection alone, gone with it; the transaction's rollback takes it back too.
  RunSql(table, "CREATE TEMP TABLE IF NOT EXISTS old_numbers (id INTEGER PRIMARY KEY, old INTEGER NOT NULL)");
  RunSql(table, "DELETE FROM temp.old_numbers");
  RunSql(table, "INSERT INTO temp.old_numbers SELECT rowid, NUMBER FROM MN");
  return true;
}

void FollowNewNumbers(const DishTable& table) {
  for (const char* t : kSideTables) {
    // Each old number to the new number of its first record, where they differ.
    const std::string park = std::string("UPDATE ") + t + " SET NUMBER = m.new + ?1 FROM "
        "(SELECT f.old AS old, MN.NUMBER AS new FROM "
        "(SELECT old, min(id) AS id FROM temp.old_numbers GROUP BY old) AS f "
        "JOIN MN ON MN.rowid = f.id WHERE f.old IS NOT MN.NUMBER) AS m "
        "WHERE " + t + ".NUMBER = m.old";
    TableSql(table, park.c_str()).Bind(1, kParked).Run();
    const std::string unpark = std::string("UPDATE ") + t + " SET NUMBER = NUMBER - ?1 WHERE NUMBER >= ?1";
    TableSql(table, unpark.c_str()).Bind(1, kParked).Run();
  }
  RunSql(table, "DELETE FROM temp.old_numbers");
}

}  // namespace store
