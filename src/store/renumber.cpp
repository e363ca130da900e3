#include "store/renumber.h"

namespace store {

int Renumber(DishTable& table) {
  if (table.CurrentIndexName() != "Mindex") table.SetIndex("Mindex");
  DishTable::Transaction work(table);
  const int changed = table.NumberInNameOrder();
  work.Commit();
  return changed;
}

}  // namespace store
