#include "store/marks.h"

#include "store/table_sql.h"

namespace store {

void Mark(const DishTable& table, int number) {
  // NUMBER is the primary key, so OR IGNORE makes marking a dish twice harmless.
  TableSql(table, "INSERT OR IGNORE INTO MARKED (NUMBER) VALUES (?1)").Bind(1, number).Run();
}

// The day goes first: a failure between the two statements leaves a marked dish on no day,
// never a dish on a day without its mark.
void Unmark(const DishTable& table, int number) {
  TableSql(table, "DELETE FROM PLAN WHERE NUMBER = ?1").Bind(1, number).Run();
  TableSql(table, "DELETE FROM MARKED WHERE NUMBER = ?1").Bind(1, number).Run();
}

bool IsMarked(const DishTable& table, int number) {
  return TableSql(table, "SELECT count(*) FROM MARKED WHERE NUMBER = ?1").Bind(1, number).Value() > 0;
}

std::vector<int> MarkedNumbers(const DishTable& table) {
  std::vector<int> out;
  TableSql(table, "SELECT NUMBER FROM MARKED ORDER BY NUMBER").Run([&](sqlite3_stmt* s) {
    out.push_back(sqlite3_column_int(s, 0));
  });
  return out;
}

void ClearMarks(const DishTable& table) {
  RunSql(table, "DELETE FROM PLAN");
  RunSql(table, "DELETE FROM MARKED");
}

}  // namespace store
