// F8, the shopping list of the week's marked dishes: its time against the sqlite3 tool reading
// the same dishes' ingredients, and its memory with every dish of a large ledger marked.
#include <set>
#include <stdexcept>

#include "bench.h"
#include "data_sets.h"
#include "store/dish_table.h"
#include "store/marks.h"
#include "store/master_list.h"
#include "store/shelf.h"
#include "store/shopping_list.h"
#include "store/table_sql.h"
#include "text/text.h"

namespace bench {

void ShoppingList(const Setup& s) {
  constexpr int kMarked = 100, kPlaced = 200, kRuns = 21;
  const std::string db = s.folder + "/" + s.data + "-week.miz";
  const std::string zai = s.folder + "/" + s.data + "-week.zai";
  CopyToDisk(s.db, db);

  // A hundred dishes spread over the table; an ingredient list as full as it gets (every
  // ingredient of the data set up to the list's capacity), so each row is placed by a lookup;
  // the shop's order of 200 ingredients, every tenth of them a staple.
  std::string in_list;
  size_t staples = 0;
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
    store::DishTable::Transaction work(table);
    store::TableSql place(table, "INSERT INTO SHELF (ZAIRYOU, PLACE) VALUES (?1, ?2)");
    for (size_t i = 0; i < kPlaced; ++i) {
      // The shop's order runs backwards through the ingredient list, so each row's place is
      // the shelf's and not the list's; ingredients no dish uses fill it up to its size.
      const std::string name = i < list.entries.size() ? text::Trim(list.entries[list.entries.size() - 1 - i])
                                                       : "shelf " + std::to_string(i);
      place.BindBlob(1, name).Bind(2, static_cast<long long>(i) + 1).Run();
      if (i % 10 == 0) store::SetStaple(table, name, true), ++staples;
    }
    work.Commit();
  }
  const std::string query = "SELECT ZAIRYOU FROM MN WHERE NUMBER IN (" + in_list + ")";

  store::DishTable table(db);  // open for the whole run, as in the program
  std::vector<double> ours, cli;
  size_t rows = 0, dishes = 0, shelves = 0, placed = 0;
  for (int run = 0; run <= kRuns; ++run) {  // run 0 fills the page cache and is not counted
    // What F8 does before it draws: the marked dishes, the ingredient list, the shop's order
    // and the staples, the rows.
    auto start = Stopwatch::now();
    const store::ShoppingTally tally = store::TallyMarkedDishes(table);
    store::MasterList list(store::kZairyouKind);
    if (!store::LoadMasterList(zai, store::kZairyouKind, list).ok()) throw std::runtime_error("cannot read " + zai);
    const std::vector<store::ShoppingRow> built = store::ShoppingRows(table, tally, list.entries);
    const double ours_ms = MsSince(start);
    dishes = tally.dish_count();
    shelves = list.entries.size();
    rows = built.size();

    start = Stopwatch::now();
    if (Spawn({"sqlite3", db, query}, true) != 0) throw std::runtime_error("the sqlite3 CLI did not run");
    const double cli_ms = MsSince(start);
    if (run > 0) ours.push_back(ours_ms), cli.push_back(cli_ms);
  }
  placed = store::ReadShelf(table).size();
  if (dishes != kMarked) throw std::runtime_error("F8 read " + std::to_string(dishes) + " marked dishes");
  const double a = Median(ours), b = Median(cli);
  Report(s, Format("F8 shopping list: %.2f ms vs sqlite3 SELECT ZAIRYOU ... IN (100 numbers) %.2f ms = %.2fx "
                   "(target <= 1.5x; %d marked dishes, %zu rows, ingredient list of %zu entries read each time, "
                   "%zu placed, %zu staples)",
                   a, b, a / b, kMarked, rows, shelves, placed, staples),
         a / b <= 1.5);
}

// The peak of a run in a terminal that opens F8 with every dish marked and writes the list:
// 9,999 and 32,767 dishes with every field filled and six ingredients each, as a ledger that
// grew for years. The goals are absolute (10 and 16 MiB); the sqlite3 tool reading the same
// names and ingredients is shown beside them.
// Reads on until some row of the screen shows text; false when max_ms passed first. A wait for
// quiet alone can end while a slow step has not drawn yet, and the next key then lands on the
// screen before.
bool AwaitShown(PtySession& t, const std::string& text, int max_ms) {
  const auto start = Stopwatch::now();
  for (;;) {
    for (int row = 1; row <= kRows; ++row)
      if (t.screen().RowText(row).find(text) != std::string::npos) return true;
    if (MsSince(start) > max_ms) return false;
    t.Read(50);
  }
}

void ShoppingListMemory(const Setup& s) {
  struct Size {
    int dishes;
    double goal_mib;
  };
  for (const Size size : {Size{9999, 10}, Size{32767, 16}}) {
    const std::string folder = s.folder + "/f8-memory-" + std::to_string(size.dishes);
    fs::create_directory(folder);
    const std::string db = folder + "/MIZORAN.MIZ";
    WriteDishes(db, "full", size.dishes);
    {
      store::DishTable table(db);
      store::RunSql(table, "INSERT INTO MARKED SELECT NUMBER FROM MN");
    }
    PtySession t(s.bansan, folder, kRows, kCols);
    // Over 9,999 dishes the start-up says the list stops there; RET goes on.
    if (size.dishes > kDishes) {
      if (!AwaitShown(t, "9999 \xE4\xBB\xB6", 15000))  // 9999 件
        throw std::runtime_error("no notice of the dishes beyond the list; row 25: \"" + t.screen().RowText(kRows) + "\"");
      t.Settle(300, 5000);
      t.Send("\r");
    }
    if (!AwaitShown(t, std::to_string(kDishes) + "/" + std::to_string(size.dishes), 15000))
      throw std::runtime_error("the list never appeared");
    t.Settle(300, 5000);
    t.Send("\033[19~");  // F8
    if (!AwaitShown(t, "\xE8\xB2\xB7\xE3\x81\x84\xE7\x89\xA9", 30000))  // 買い物
      throw std::runtime_error("F8 showed no window; row 4: \"" + t.screen().RowText(4) + "\"");
    t.Settle(300, 5000);
    t.Send("\r");  // the prompt, KAIMONO.TXT offered
    t.Settle(300, 5000);
    t.Send("\r");
    t.Settle(300, 30000);
    t.Send("\r");  // the written message
    t.Settle(300, 5000);
    long kib = -1;
    EndCleanly(t, [&] { kib = t.PeakRssKib(); });
    if (kib < 0) throw std::runtime_error("no VmHWM in /proc/PID/status");
    const size_t written = fs::file_size(folder + "/KAIMONO.TXT");
    const PeakRss cli = MeasurePeakRss(
        folder, {"/usr/bin/sqlite3", db, "SELECT MIZORAN, ZAIRYOU FROM MN JOIN MARKED USING (NUMBER) ORDER BY NUMBER"});
    const double mib = static_cast<double>(kib) / 1024.0, cli_mib = static_cast<double>(cli.kib) / 1024.0;
    Report(s, Format("F8 memory, %d dishes all marked: %.1f MiB peak vs goal %.0f MiB = %.2fx (sqlite3 reading their "
                     "names and ingredients %.1f MiB; the file written %zu bytes)",
                     size.dishes, mib, size.goal_mib, mib / size.goal_mib, cli_mib, written),
           mib <= size.goal_mib);
  }
}

}  // namespace bench
