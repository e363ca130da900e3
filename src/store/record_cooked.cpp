/*
 * Takes the entries in order through one transaction: the row first, then its history day, then
 * the removals of a cooked dish.
 */
#include "store/record_cooked.h"

#include "store/cooking_log.h"
#include "store/table_sql.h"

namespace store {

bool RecordCooked(DishTable& table, std::span<const CookedEntry> entries) {
  DishTable::Transaction work(table);
  CookingLog log(table);
  std::optional<TableSql> unmark, unplan;
  for (const CookedEntry& e : entries) {
    // Returning rolls back what the entries before this one wrote.
    if (!table.UpdateRow(e.read, e.record)) return false;
    if (!e.only_a_new_date || e.record.hizuke != e.read.dish.hizuke) log.Add(e.record.number, e.record.hizuke);
    if (!e.unmark) continue;
    // Both deletes are prepared at the first entry that needs them and bound again for later ones.
    if (!unmark) {
      unmark.emplace(table, "DELETE FROM MARKED WHERE NUMBER = ?1");
      unplan.emplace(table, "DELETE FROM PLAN WHERE NUMBER = ?1");
    }
    unmark->Bind(1, e.record.number).Run();
    unplan->Bind(1, e.record.number).Run();
  }
  work.Commit();
  return true;
}

}  // namespace store
