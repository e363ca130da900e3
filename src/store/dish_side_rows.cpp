#include "store/dish_side_rows.h"

#include <unordered_map>
#include <vector>

#include "store/table_sql.h"

namespace store {
namespace {

const char* const kSideTables[] = {"COOKED", "MARKED"};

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

void ForgetStaleFrom(const DishTable& table, int first) {
  for (const char* t : kSideTables) {
    const std::string sql = std::string("DELETE FROM ") + t + " WHERE NUMBER >= ?1 AND NOT EXISTS " +
                            "(SELECT 1 FROM MN WHERE MN.NUMBER = " + t + ".NUMBER)";
    TableSql(table, sql.c_str()).Bind(1, first).Run();
  }
}

NumbersByRow TakeNumbers(const DishTable& table) {
  NumbersByRow out;
  TableSql(table, "SELECT rowid, NUMBER FROM MN ORDER BY rowid").Run([&](sqlite3_stmt* s) {
    out.emplace_back(sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1));
  });
  return out;
}

void FollowNewNumbers(const DishTable& table, const NumbersByRow& before) {
  const NumbersByRow after = TakeNumbers(table);
  // The same rows in the same order: nothing else writes inside the transaction.
  std::unordered_map<long long, long long> moved;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    moved.emplace(before[i].second, after[i].second);  // the first record of a number wins
  }
  // Stale rows are those of a number no dish held before the renumbering. MN holds the new
  // numbers by now, so asking it would take the rows of a dish whose old number lies above
  // the new count (5 of 1, 2, 5) for stale ones.
  for (const char* t : kSideTables) {
    std::vector<long long> stale;
    const std::string numbers = std::string("SELECT DISTINCT NUMBER FROM ") + t;
    TableSql(table, numbers.c_str()).Run([&](sqlite3_stmt* s) {
      const long long n = sqlite3_column_int64(s, 0);
      if (!moved.contains(n)) stale.push_back(n);
    });
    const std::string drop = std::string("DELETE FROM ") + t + " WHERE NUMBER = ?1";
    TableSql dropping(table, drop.c_str());
    for (const long long n : stale) dropping.Bind(1, n).Run();
  }
  for (const char* t : kSideTables) {
    const std::string park = std::string("UPDATE ") + t + " SET NUMBER = ?2 WHERE NUMBER = ?1";
    TableSql parking(table, park.c_str());
    bool any = false;
    for (const auto& [from, to] : moved) {
      if (from == to) continue;
      parking.Bind(1, from).Bind(2, to + kParked).Run();
      any = true;
    }
    if (!any) continue;
    const std::string unpark = std::string("UPDATE ") + t + " SET NUMBER = NUMBER - ?1 WHERE NUMBER >= ?1";
    TableSql(table, unpark.c_str()).Bind(1, kParked).Run();
  }
}

}  // namespace store
