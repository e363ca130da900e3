#include "store/dish_list.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

#include "store/cooked_day.h"
#include "store/marks.h"

namespace store {
namespace {

// A passing dish with its place in the order.
struct Passed {
  int day, number;
  long long rowid;
  std::string janru;  // only when asked for
  bool operator<(const Passed& o) const {
    return std::tie(day, number, rowid) < std::tie(o.day, o.number, o.rowid);
  }
};

// The marked-only condition: the marks are read once, and a number is looked up in them as
// the walk meets it.
class MarkedOnly {
 public:
  MarkedOnly(const DishTable& table, const Conditions& c)
      : on_(c.marked_only), marked_(on_ ? MarkedNumbers(table) : std::vector<int>{}) {}
  bool Keeps(int number) const { return !on_ || std::binary_search(marked_.begin(), marked_.end(), number); }

 private:
  bool on_;
  std::vector<int> marked_;
};

// The fields the conditions test (and the genre, when asked for), read in the order of the
// file: in "Normal" order the records of a renumbered table lie all over the file, and each
// would cost a page read once the page cache is full. The passing dishes are then sorted: in
// number order by number and row id, which is "Normal" order.
std::vector<Passed> Walk(DishTable& table, const Conditions& c, ListOrder order, bool with_genre) {
  const MarkedOnly kept(table, c);
  std::vector<Passed> passed;
  const bool by_date = order == ListOrder::kLongestAgo;
  const DishTable::TextFields fields{!c.name.empty(), !c.janru.empty() || with_genre, !c.book.empty(),
                                     !c.zairyou.empty(), by_date};
  table.ForEachInFileOrder(fields, [&](long long rowid, const Dish& d) {
    if (!kept.Keeps(d.number) || !Passes(d, c)) return;
    passed.push_back({OrderDay(d.hizuke, order), d.number, rowid, with_genre ? d.janru : std::string()});
  });
  std::sort(passed.begin(), passed.end());
  return passed;
}

}  // namespace

bool Passes(const Dish& d, const Conditions& c) {
  if (!c.name.empty() && d.mizoran.find(c.name) == std::string::npos) return false;
  if (!c.janru.empty() && d.janru != c.janru) return false;
  if (!c.book.empty() && d.book != c.book) return false;
  if (c.zairyou.empty()) return true;
  for (int i = 1; i <= kIngredients; ++i)
    if (d.Ingredient(i) == c.zairyou) return true;
  return false;
}

int OrderDay(std::string_view hizuke, ListOrder order) {
  if (order == ListOrder::kNumber) return 0;
  const int day = DayNumber(hizuke);
  return day == 0 ? std::numeric_limits<int>::max() : day;
}

bool CollectDishes(DishTable& table, const Conditions& c, std::vector<int>& list, size_t limit,
                   ListOrder order) {
  list.clear();
  // Setting the index also leaves the table at its end, as a walk of its own moves would.
  table.SetIndex("Normal");
  if (order == ListOrder::kNumber && c.name.empty() && c.janru.empty() && c.book.empty() && c.zairyou.empty()) {
    // No record is needed at all: the walk reads the numbers from the index.
    const MarkedOnly kept(table, c);
    bool complete = true;
    table.ForEachNumber([&](int number) {
      if (!kept.Keeps(number)) return true;
      if (list.size() == limit) return complete = false;
      list.push_back(number);
      return true;
    });
    return complete;
  }
  const std::vector<Passed> passed = Walk(table, c, order, false);
  for (size_t i = 0; i < passed.size() && i < limit; ++i) list.push_back(passed[i].number);
  return passed.size() <= limit;
}

bool CollectDishesWithGenre(DishTable& table, const Conditions& c, std::vector<ListedDish>& list,
                            size_t limit, ListOrder order) {
  list.clear();
  table.SetIndex("Normal");
  std::vector<Passed> passed = Walk(table, c, order, true);
  for (size_t i = 0; i < passed.size() && i < limit; ++i)
    list.push_back({passed[i].number, std::move(passed[i].janru)});
  return passed.size() <= limit;
}

}  // namespace store
