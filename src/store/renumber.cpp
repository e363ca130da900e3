#include "store/renumber.h"

namespace store {

int Renumber(DishTable& table) {
  if (table.Count() > kMaxInt) throw StoreError(table.path(), "too many dishes to renumber");
  if (table.CurrentIndexName() != "Mindex") table.SetIndex("Mindex");
  DishTable::Transaction work(table);
  int i = 1, changed = 0;
  for (table.MoveFirst(); !table.AtEnd(); table.MoveNext(), ++i) {
    Dish d = table.Read();
    if (d.number == i) continue;
    d.number = i;
    table.Update(d);
    ++changed;
  }
  work.Commit();
  return changed;
}

}  // namespace store
