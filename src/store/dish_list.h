// Choosing the dishes the list screen shows: the display conditions and the one pass over the
// table that collects, in number order, the numbers of the dishes passing them all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/dish.h"
#include "store/dish_table.h"

namespace store {

// Each text condition is empty when off. The dish-name condition is the trimmed text typed (at
// most 30 bytes); the others are master-list entries padded or cut to 20, 30 and 20 bytes.
// marked_only, apart from the texts, keeps the dishes marked for the week (table MARKED); a
// caller choosing from what the other conditions show clears it in its copy.
struct Conditions {
  std::string name, janru, book, zairyou;
  bool marked_only = false;
  // Whether any condition is on.
  bool any() const { return !name.empty() || !janru.empty() || !book.empty() || !zairyou.empty() || marked_only; }
};

// The dish-name condition occurs anywhere in the 30-byte name (bytes, any offset), the genre
// and book equal their fields, and one of the six ingredients equals the ingredient condition.
// marked_only is not looked at: the record does not hold the mark.
bool Passes(const Dish& d, const Conditions& c);

// The order the list is built in: "Normal" (number, row id), or the dishes not cooked for
// longest first: those with a date in HIZUKE (DayNumber) oldest first, equal dates in number
// order, then those without one in number order.
enum class ListOrder { kNumber, kLongestAgo };

// What a dish's place in the order is first judged by: 0 in number order; in the ご無沙汰
// order its date (DayNumber of HIZUKE), and after every date when it holds none. Equal values
// go by number.
int OrderDay(std::string_view hizuke, ListOrder order);

// Fills list with the numbers of the passing dishes in that order, at most limit of them; with
// marked_only, of the marked dishes among them. Returns false when more dishes passed than the
// limit allows (the rest are left out).
bool CollectDishes(DishTable& table, const Conditions& c, std::vector<int>& list, size_t limit,
                   ListOrder order = ListOrder::kNumber);

// The same list with each dish's genre (20 bytes, as Read gives it) beside its number.
struct ListedDish {
  int number = 0;
  std::string janru;
};
bool CollectDishesWithGenre(DishTable& table, const Conditions& c, std::vector<ListedDish>& list,
                            size_t limit, ListOrder order);

}  // namespace store
