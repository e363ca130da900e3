#include "store/dish_list.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

#include "store/cooked_day.h"
#include "store/marks.h"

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

bool CollectDishes(DishTable& table, const Conditions& c, std::vector<int>& list, size_t limit,
                   ListOrder order) {
  list.clear();
  // Setting the index also leaves the table at its end, as a walk of its own moves would.
  table.SetIndex("Normal");
  const bool by_date = order == ListOrder::kLongestAgo;
  // The marks are read once; a number is looked up in them as the walk meets it.
  const std::vector<int> marked = c.marked_only ? MarkedNumbers(table) : std::vector<int>{};
  auto kept = [&](int number) { return !c.marked_only || std::binary_search(marked.begin(), marked.end(), number); };
  if (!by_date && c.name.empty() && c.janru.empty() && c.book.empty() && c.zairyou.empty()) {
    // No record is needed at all: the walk reads the numbers from the index.
    bool complete = true;
    table.ForEachNumber([&](int number) {
      if (!kept(number)) return true;
      if (list.size() == limit) return complete = false;
      list.push_back(number);
      return true;
    });
    return complete;
  }
  // The fields the conditions test, read in the order of the file: in "Normal" order the
  // records of a renumbered table lie all over the file, and each would cost a page read once
  // the page cache is full. The passing dishes are then put in "Normal" order: number, row id.
  // A passing dish with its place: in the date order its day leads (no date after every date).
  struct Passed {
    int day, number;
    long long rowid;
    bool operator<(const Passed& o) const {
      return std::tie(day, number, rowid) < std::tie(o.day, o.number, o.rowid);
    }
  };
  constexpr int kNoDate = std::numeric_limits<int>::max();
  std::vector<Passed> passed;
  const DishTable::TextFields fields{!c.name.empty(), !c.janru.empty(), !c.book.empty(),
                                     !c.zairyou.empty(), by_date};
  table.ForEachInFileOrder(fields, [&](long long rowid, const Dish& d) {
    if (!kept(d.number) || !Passes(d, c)) return;
    const int day = by_date ? DayNumber(d.hizuke) : 0;
    passed.push_back({by_date && day == 0 ? kNoDate : day, d.number, rowid});
  });
  std::sort(passed.begin(), passed.end());
  for (size_t i = 0; i < passed.size() && i < limit; ++i) list.push_back(passed[i].number);
  return passed.size() <= limit;
}

}  // namespace store
