#include "store/dish_list.h"

#include <algorithm>
#include <utility>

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
  // Setting the index also leaves the table at its end, as a walk of its own moves would.
  table.SetIndex("Normal");
  if (c.name.empty() && c.janru.empty() && c.book.empty() && c.zairyou.empty()) {
    // No record is needed at all: the walk reads the numbers from the index.
    bool complete = true;
    table.ForEachNumber([&](int number) {
      if (list.size() == limit) return complete = false;
      list.push_back(number);
      return true;
    });
    return complete;
  }
  // The fields the conditions test, read in the order of the file: in "Normal" order the
  // records of a renumbered table lie all over the file, and each would cost a page read once
  // the page cache is full. The passing dishes are then put in "Normal" order: number, row id.
  std::vector<std::pair<int, long long>> passed;
  const DishTable::TextFields fields{!c.name.empty(), !c.janru.empty(), !c.book.empty(), !c.zairyou.empty()};
  table.ForEachInFileOrder(fields, [&](long long rowid, const Dish& d) {
    if (Passes(d, c)) passed.emplace_back(d.number, rowid);
  });
  std::sort(passed.begin(), passed.end());
  for (size_t i = 0; i < passed.size() && i < limit; ++i) list.push_back(passed[i].first);
  return passed.size() <= limit;
}

}  // namespace store
