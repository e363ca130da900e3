/*
 * Renumbers in one transaction, taking the rows to follow before NUMBER changes and passing them
 * on only when some number did.
 */
#include "store/renumber.h"

#include "store/dish_side_rows.h"

namespace store {

int Renumber(DishTable& table) {
  if (table.CurrentIndexName() != "Mindex") table.SetIndex("Mindex");
  DishTable::Transaction work(table);
  const RowsToFollow follow = BeforeNewNumbers(table);
  const int changed = table.NumberInNameOrder();
  if (changed > 0) FollowNewNumbers(table, follow);
  work.Commit();
  return changed;
}

}  // namespace store
