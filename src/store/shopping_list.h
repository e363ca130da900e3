// The shopping list of the week's marked dishes: their ingredients, each once with the number of
// dishes that need it, in the shop's order (the stored shelf order first, then the ingredient
// master list's, then as first met), each marked when it is a staple. The marked dishes are
// walked one at a time, so a ledger of every dish marked costs its ingredients, not its dishes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/dish.h"
#include "store/dish_table.h"

namespace store {

struct ShoppingRow {
  std::string name;     // Shift-JIS, trimmed
  int dishes = 0;       // how many of the marked dishes use it
  bool staple = false;  // always at home: shown, never written to the file
  bool operator==(const ShoppingRow&) const = default;
};

// The dishes of one shopping list as they are added: their names and their ingredients.
class ShoppingTally {
 public:
  // An ingredient is known by its trimmed text and counted once per dish that names it; blank
  // slots are skipped.
  void Add(const Dish& d);
  // Room for this many dishes, made once: a tally of tens of thousands then never copies its
  // names to grow (the pages of room left unused are never touched).
  void Reserve(size_t dishes);
  // The trimmed names of the dishes added, in the order added.
  size_t dish_count() const { return name_ends_.size(); }
  std::string_view dish(size_t i) const;
  // The number of the dish added i-th.
  int number(size_t i) const { return numbers_[i]; }

  // The rows: the texts of shelf (the stored order) first, in its order; then those of master
  // (the ingredient list, padded entries as its file holds them; a text listed twice keeps its
  // first line) in its order; then the others as they first appear (dishes in the order added,
  // ingredients 1 to 6). A row is a staple when staples holds its text.
  std::vector<ShoppingRow> Rows(const std::vector<std::string>& shelf, const std::vector<std::string>& master,
                                const std::unordered_set<std::string>& staples = {}) const;

 private:
  struct Seen {
    long first = 0;      // when it was first met
    int dishes = 0;
    int last_dish = -1;  // the last dish that counted it, so a dish naming it twice counts once
  };
  // The names end to end: a ledger with every dish marked holds tens of thousands of them.
  std::string names_;
  std::vector<size_t> name_ends_;
  std::vector<int> numbers_;
  std::unordered_map<std::string, Seen> seen_;
};

// Every marked dish of the table, whatever the list shows, added in number order; a mark whose
// dish is gone is passed over. Moves the table's position (on the "Normal" index).
ShoppingTally TallyMarkedDishes(DishTable& table);

// The rows of the tally with the table's shelf order and staples.
std::vector<ShoppingRow> ShoppingRows(const DishTable& table, const ShoppingTally& tally,
                                      const std::vector<std::string>& master);

}  // namespace store
