#include "store/dish_list.h"

namespace store {

bool Passes(const Dish& d, const Conditions& c) {
  if (!c.name.empty() && d.mizoran.find(c.name) == std::string::npos) return false;
  if (!c.janru.empty() && d.janru != c.janru) return false;
  if (!c.book.empty() && d.book != c.book) return false;
  if (c.zairyou.empty()) return true;
  for (int i = 1; i <= kIngredients; ++i)
    if (d.Ingredient(i) == c.zairyou) return true;
  return false;
}

bool CollectDishes(DishTable& table, const Conditions& c, std::vector<int>& list, size_t limit) {
  list.clear();
  if (table.CurrentIndexName() != "Normal") table.SetIndex("Normal");
  for (table.MoveFirst(); !table.AtEnd(); table.MoveNext()) {
    const Dish d = table.Read();
    if (!Passes(d, c)) continue;
    if (list.size() == limit) return false;
    list.push_back(d.number);
  }
  return true;
}

}  // namespace store
