/*
 * Collects the ingredients of the marked dishes and turns them into ordered rows.
 * TallyMarkedDishes reads one dish at a time and passes it to Add, which folds its ingredients
 * into one entry per distinct text. ShoppingRows then fetches the stored order and the staples and
 * leaves the sorting to Rows, which does not change the tally.
 */
#include "store/shopping_list.h"

#include <algorithm>

#include "store/marks.h"
#include "store/shelf.h"
#include "text/text.h"

namespace store {

void ShoppingTally::Add(const Dish& d) {
  const int dish = static_cast<int>(name_ends_.size());
  names_ += text::Trim(d.mizoran);
  name_ends_.push_back(names_.size());
  numbers_.push_back(d.number);
  for (int i = 1; i <= kIngredients; ++i) {
    std::string name = text::Trim(d.Ingredient(i));
    if (name.empty()) continue;
    const long first = static_cast<long>(seen_.size());
    // try_emplace leaves an entry already there as it is, so first keeps the number of the first
    // meeting. Texts met as A, B, A get 0 and 1; the 2 offered at the third meeting is dropped.
    Seen& s = seen_.try_emplace(std::move(name), Seen{first}).first->second;
    if (s.last_dish != dish) {
      s.last_dish = dish;
      ++s.dishes;
    }
  }
}

void ShoppingTally::Reserve(size_t dishes) {
  names_.reserve(dishes * kNameWidth);
  name_ends_.reserve(dishes);
  numbers_.reserve(dishes);
}

// name_ends_ holds running totals: names of 2 and 3 bytes give ends 2 and 5, so dish 1 is the 3
// bytes from offset 2. i must be below dish_count(), and the view may dangle after a later Add.
std::string_view ShoppingTally::dish(size_t i) const {
  const size_t start = i == 0 ? 0 : name_ends_[i - 1];
  return std::string_view(names_).substr(start, name_ends_[i] - start);
}

std::vector<ShoppingRow> ShoppingTally::Rows(const std::vector<std::string>& shelf,
                                             const std::vector<std::string>& master,
                                             const std::unordered_set<std::string>& staples) const {
  // Each text's place: its place on the shelf; else after the whole shelf at its first line of
  // the master list; else after both in the order it was first met.
  std::unordered_map<std::string, long> place;
  long next = 0;
  for (const std::string& s : shelf) place.emplace(s, next++);
  for (const std::string& entry : master) {
    std::string name = text::Trim(entry);
    // A text the shelf already placed keeps that place, and next moves on only when the text is
    // new here.
    if (!name.empty() && place.emplace(std::move(name), next).second) ++next;
  }

  struct Placed {
    long place;
    const std::string* name;
    const Seen* seen;
  };
  std::vector<Placed> order;
  order.reserve(seen_.size());
  for (const auto& [name, s] : seen_) {
    const auto known = place.find(name);
    // Every place given so far is below next, so adding it puts the unplaced texts last. With next
    // at 5, the text met first (0) gets 5. No two texts share a place, so the hash map's order
    // never shows in the result.
    order.push_back({known != place.end() ? known->second : next + s.first, &name, &s});
  }
  std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) { return a.place < b.place; });
  std::vector<ShoppingRow> rows;
  rows.reserve(order.size());
  for (const Placed& p : order) rows.push_back({*p.name, p.seen->dishes, staples.count(*p.name) > 0});
  return rows;
}

ShoppingTally TallyMarkedDishes(DishTable& table) {
  ShoppingTally tally;
  const std::vector<int> marked = MarkedNumbers(table);
  tally.Reserve(marked.size());
  for (const int n : marked) {
    table.FindByNumber(n);
    if (!table.AtEnd()) tally.Add(table.Read());
  }
  return tally;
}

std::vector<ShoppingRow> ShoppingRows(const DishTable& table, const ShoppingTally& tally,
                                      const std::vector<std::string>& master) {
  return tally.Rows(ReadShelf(table), master, ReadStaples(table));
}

}  // namespace store
