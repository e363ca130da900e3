/*
 * Keeps the days of each dish through three statements, each created at its first use and bound
 * anew on every call. The log holds only a reference to the table, which must outlive it.
 */
#include "store/cooking_log.h"

#include "store/cooked_day.h"

namespace store {

void CookingLog::Add(int number, std::string_view hizuke) {
  const std::optional<std::string> day = CookedDay(hizuke);
  if (!day) return;
  if (!add_) add_.emplace(table_, "INSERT OR IGNORE INTO COOKED (NUMBER, DAY) VALUES (?1, ?2)");
  add_->Bind(1, number).Bind(2, *day).Run();
}

std::vector<std::string> CookingLog::Days(int number) {
  // Year first and zero-padded, the days sort as text in date order.
  if (!days_) days_.emplace(table_, "SELECT DAY FROM COOKED WHERE NUMBER = ?1 ORDER BY DAY DESC");
  std::vector<std::string> out;
  days_->Bind(1, number).Run([&](sqlite3_stmt* s) { out.push_back(ColumnText(s, 0)); });
  return out;
}

void CookingLog::Remove(int number, std::string_view day) {
  if (!remove_) remove_.emplace(table_, "DELETE FROM COOKED WHERE NUMBER = ?1 AND DAY = ?2");
  remove_->Bind(1, number).Bind(2, day).Run();
}

}  // namespace store
