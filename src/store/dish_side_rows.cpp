#include "store/dish_side_rows.h"

#include <string>
#include <string_view>

#include "store/table_sql.h"

namespace store {
namespace {

const char* const kSideTables[] = {"COOKED", "MARKED", "PLAN"};

// The columns of each table's key, in its order: rows put back in that order are appended to
// the table's tree, not inserted all over it.
const char* KeyOf(std::string_view table) {
  if (table == "COOKED") return "NUMBER, DAY";
  if (table == "PLAN") return "DAY, NUMBER";
  return "NUMBER";
}

bool HoldsRows(const DishTable& table, const char* t) {
  return TableSql(table, (std::string("SELECT EXISTS (SELECT 1 FROM ") + t + ")").c_str()).Value() != 0;
}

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

RowsToFollow BeforeNewNumbers(const DishTable& table) {
  RowsToFollow follow;
  for (const char* t : kSideTables) {
    if (!HoldsRows(table, t)) continue;
    const std::string drop = std::string("DELETE FROM ") + t + " WHERE NUMBER NOT IN (SELECT NUMBER FROM MN)";
    TableSql(table, drop.c_str()).Run();
    if (HoldsRows(table, t)) follow.tables.push_back(t);
  }
  if (!follow) return follow;
  // A table of the connection alone, gone with it; the transaction's rollback takes it back too.
  RunSql(table, "CREATE TEMP TABLE IF NOT EXISTS old_numbers (id INTEGER PRIMARY KEY, old INTEGER NOT NULL)");
  RunSql(table, "DELETE FROM temp.old_numbers");
  RunSql(table, "INSERT INTO temp.old_numbers SELECT rowid, NUMBER FROM MN");
  return follow;
}

void FollowNewNumbers(const DishTable& table, const RowsToFollow& follow) {
  if (!follow) return;
  // Each old number to the new number of its first record, where they differ.
  RunSql(table, "CREATE TEMP TABLE IF NOT EXISTS moves (old INTEGER PRIMARY KEY, new INTEGER NOT NULL)");
  RunSql(table, "DELETE FROM temp.moves");
  RunSql(table,
         "INSERT INTO temp.moves SELECT f.old, MN.NUMBER FROM (SELECT old, min(id) AS id FROM temp.old_numbers "
         "GROUP BY old) AS f JOIN MN ON MN.rowid = f.id WHERE f.old IS NOT MN.NUMBER");
  // The rows that move are taken out, given their new numbers aside and put back in the
  // order of the table's key: renumbering them where they stand would move each row within
  // the table once for its number and first note every row it changes, which for twenty dates
  // of 32767 dishes takes more time and memory than the rest of the run.
  for (const char* t : follow.tables) {
    const std::string name = t;
    const std::string moving = " WHERE NUMBER IN (SELECT old FROM temp.moves)";
    RunSql(table, "DROP TABLE IF EXISTS temp.moved");
    RunSql(table, ("CREATE TEMP TABLE moved AS SELECT * FROM " + name + moving).c_str());
    RunSql(table, "UPDATE temp.moved SET NUMBER = (SELECT new FROM temp.moves WHERE old = temp.moved.NUMBER)");
    RunSql(table, ("DELETE FROM " + name + moving).c_str());
    RunSql(table, ("INSERT INTO " + name + " SELECT * FROM temp.moved ORDER BY " + KeyOf(t)).c_str());
  }
  RunSql(table, "DROP TABLE IF EXISTS temp.moved");
  RunSql(table, "DELETE FROM temp.moves");
  RunSql(table, "DELETE FROM temp.old_numbers");
}

}  // namespace store
