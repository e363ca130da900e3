#include "store/shopping_list.h"

#include <algorithm>
#include <unordered_map>

#include "store/marks.h"
#include "text/sjis.h"
#include "text/text.h"

namespace store {

std::vector<DishRow> ReadMarkedRows(DishTable& table) {
  const std::vector<int> numbers = MarkedNumbers(table);
  std::vector<DishRow> rows;
  rows.reserve(numbers.size());
  for (const int n : numbers) {
    table.FindByNumber(n);
    if (!table.AtEnd()) rows.push_back(table.ReadRow());
  }
  return rows;
}

std::vector<Dish> ReadMarkedDishes(DishTable& table) {
  std::vector<DishRow> rows = ReadMarkedRows(table);
  std::vector<Dish> dishes;
  dishes.reserve(rows.size());
  for (DishRow& r : rows) dishes.push_back(std::move(r.dish));
  return dishes;
}

std::vector<ShoppingRow> BuildShoppingList(const std::vector<Dish>& dishes,
                                           const std::vector<std::string>& master) {
  // Each ingredient's place: its first line in the master list, or after the whole list in
  // the order it is first met. A list that names an ingredient twice keeps its first place.
  const long unknown_base = static_cast<long>(master.size());
  std::unordered_map<std::string, long> place;
  for (size_t i = 0; i < master.size(); ++i) {
    std::string name = text::Trim(master[i]);
    if (!name.empty()) place.emplace(std::move(name), static_cast<long>(i));
  }

  struct Seen {
    long place;
    ShoppingRow row;
    int last_dish = -1;  // index of the last dish counted, so a dish naming it twice counts once
  };
  std::unordered_map<std::string, Seen> seen;
  long next_unknown = unknown_base;
  for (size_t d = 0; d < dishes.size(); ++d) {
    for (int i = 1; i <= kIngredients; ++i) {
      std::string name = text::Trim(dishes[d].Ingredient(i));
      if (name.empty()) continue;
      auto it = seen.find(name);
      if (it == seen.end()) {
        const auto known = place.find(name);
        const long at = known != place.end() ? known->second : next_unknown++;
        it = seen.emplace(name, Seen{at, ShoppingRow{name, 0}}).first;
      }
      if (it->second.last_dish != static_cast<int>(d)) {
        it->second.last_dish = static_cast<int>(d);
        ++it->second.row.dishes;
      }
    }
  }

  std::vector<Seen*> order;
  order.reserve(seen.size());
  for (auto& [name, s] : seen) order.push_back(&s);
  std::sort(order.begin(), order.end(), [](const Seen* a, const Seen* b) { return a->place < b->place; });
  std::vector<ShoppingRow> rows;
  rows.reserve(order.size());
  for (Seen* s : order) rows.push_back(std::move(s->row));
  return rows;
}

std::string ShoppingRowText(const ShoppingRow& row) {
  if (row.dishes < 2) return row.name;
  return row.name + text::sjis::Sj(u8" ×") + std::to_string(row.dishes);
}

std::string ShoppingFile(std::string_view date, const std::vector<Dish>& dishes,
                         const std::vector<PlannedDish>& plan, const std::vector<ShoppingRow>& rows) {
  const std::u8string_view title = u8"買い物 ";
  std::string out(title.begin(), title.end());
  out += date;
  out += "\n\n";
  auto among = [&](int number) {
    return std::any_of(dishes.begin(), dishes.end(), [&](const Dish& d) { return d.number == number; });
  };
  std::vector<int> on_days;
  for (const PlannedDish& e : plan) {
    if (!among(e.row.dish.number)) continue;
    on_days.push_back(e.row.dish.number);
    out += text::sjis::ToUtf8(DayLabel(e.day) + " " + text::Trim(e.row.dish.mizoran)) + "\n";
  }
  for (const Dish& d : dishes) {
    if (std::find(on_days.begin(), on_days.end(), d.number) != on_days.end()) continue;
    out += text::sjis::ToUtf8(text::Trim(d.mizoran)) + "\n";
  }
  out += "\n";
  for (const ShoppingRow& r : rows) out += text::sjis::ToUtf8(ShoppingRowText(r)) + "\n";
  return out;
}

}  // namespace store
