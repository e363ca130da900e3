// The shopping list of the week's marked dishes: their ingredients, each once with the number of
// dishes that need it, in the order of the ingredient master list (the shop's shelves, for a
// user who keeps it so), and the text file that takes it to the shop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/dish.h"
#include "store/dish_table.h"
#include "store/plan.h"

namespace store {

struct ShoppingRow {
  std::string name;  // Shift-JIS, trimmed
  int dishes = 0;    // how many of the marked dishes use it
  bool operator==(const ShoppingRow&) const = default;
};

// Every marked dish of the table, whatever the list shows, in number order; a mark whose dish
// is gone is passed over. Moves the table's position (on the "Normal" index).
std::vector<Dish> ReadMarkedDishes(DishTable& table);
// The same with each dish's row, for a checked write.
std::vector<DishRow> ReadMarkedRows(DishTable& table);

// The rows for these dishes (in number order). An ingredient is known by its trimmed text and
// counted once per dish that names it; blank slots are skipped. Ingredients of the master list
// come first, in its order; the others follow as they first appear (dishes in the order given,
// ingredients 1 to 6).
std::vector<ShoppingRow> BuildShoppingList(const std::vector<Dish>& dishes,
                                           const std::vector<std::string>& master);

// A row as it is shown and written: the name, then " ×n" when two or more dishes use it.
std::string ShoppingRowText(const ShoppingRow& row);

// The file taken to the shop, in UTF-8 with LF line ends (for a phone or a printer, not for the
// old system): "買い物 YYYY-MM-DD", a blank line, the dishes' trimmed names one a line, a blank
// line, then the rows. The dishes on a day of the plan come first, in its order, each after its
// day ("12/20(日) 肉じゃが"), then the others in the order given; a planned dish that is not
// among the dishes is left out.
std::string ShoppingFile(std::string_view date, const std::vector<Dish>& dishes,
                         const std::vector<PlannedDish>& plan, const std::vector<ShoppingRow>& rows);

}  // namespace store
