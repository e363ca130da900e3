// F8, the shopping list of the week's marked dishes, against the sqlite3 tool reading the same
// dishes' ingredients.
#include <set>
#include <stdexcept>

#include "bench.h"
#include "store/dish_table.h"
#include "store/marks.h"
#include "store/master_list.h"
#include "store/shopping_list.h"
#include "text/text.h"

namespace bench {

void ShoppingList(const Setup& s) {
  constexpr int kMarked = 100, kRuns = 21;
  const std::string db = s.folder + "/" + s.data + "-week.miz";
  const std::string zai = s.folder + "/" + s.data + "-week.zai";
  CopyToDisk(s.db, db);

  // A hundred dishes spread over the table, and an ingredient list as full as it gets: every
  // ingredient of the data set up to the list's capacity, so each row is placed by a lookup.
  std::string in_list;
  {
    store::DishTable table(db);
    for (int i = 0; i < kMarked; ++i) {
      const int n = 1 + i * (kDishes / kMarked);
      store::Mark(table, n);
      if (!in_list.empty()) in_list += ',';
      in_list += std::to_string(n);
    }
    std::set<std::string> names;
    store::MasterList list(store::kZairyouKind);
    table.ForEachInFileOrder({.zairyou = true}, [&](long long, const store::Dish& d) {
      for (int i = 1; i <= store::kIngredients && list.count() < list.capacity; ++i) {
        std::string name = text::Trim(d.Ingredient(i));
        if (!name.empty() && names.insert(name).second) list.entries.push_back(d.Ingredient(i));
      }
    });
    if (!store::SaveMasterList(zai, list).ok()) throw std::runtime_error("cannot write " + zai);
  }
  const std::string query = "SELECT ZAIRYOU FROM MN WHERE NUMBER IN (" + in_list + ")";

  store::DishTable table(db);  // open for the whole run, as in the program
  std::vector<double> ours, cli;
  size_t rows = 0, dishes = 0, shelves = 0;
  for (int run = 0; run <= kRuns; ++run) {  // run 0 fills the page cache and is not counted
    // What F8 does before it draws: the marked dishes, the ingredient list, the rows.
    auto start = Stopwatch::now();
    const std::vector<store::Dish> marked = store::ReadMarkedDishes(table);
    store::MasterList list(store::kZairyouKind);
    if (!store::LoadMasterList(zai, store::kZairyouKind, list).ok()) throw std::runtime_error("cannot read " + zai);
    const std::vector<store::ShoppingRow> built = store::BuildShoppingList(marked, list.entries);
    std::vector<std::string> entries;
    entries.reserve(built.size());
    for (const store::ShoppingRow& r : built) entries.push_back(store::ShoppingRowText(r));
    const double ours_ms = MsSince(start);
    dishes = marked.size();
    shelves = list.entries.size();
    rows = entries.size();

    start = Stopwatch::now();
    if (Spawn({"sqlite3", db, query}, true) != 0) throw std::runtime_error("the sqlite3 CLI did not run");
    const double cli_ms = MsSince(start);
    if (run > 0) ours.push_back(ours_ms), cli.push_back(cli_ms);
  }
  if (dishes != kMarked) throw std::runtime_error("F8 read " + std::to_string(dishes) + " marked dishes");
  const double a = Median(ours), b = Median(cli);
  Report(s, Format("F8 shopping list: %.2f ms vs sqlite3 SELECT ZAIRYOU ... IN (100 numbers) %.2f ms = %.2fx "
                   "(target <= 1.5x; %d marked dishes, %zu rows, ingredient list of %zu entries read each time)",
                   a, b, a / b, kMarked, rows, shelves),
         a / b <= 1.5);
}

}  // namespace bench
