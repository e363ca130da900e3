#include "store/renumber.h"

#include "store/dish_side_rows.h"

namespace store {

int Renumber(DishTable& table) {
  if (table.CurrentIndexName() != "Mindex") table.SetIndex("Mindex");
  DishTable::Transaction work(table);
  const NumbersByRow before = TakeNumbers(table);
  const int changed = table.NumberInNameOrder();
  FollowNewNumbers(table, before);
  work.Commit();
  return changed;
}

}  // namespace store
