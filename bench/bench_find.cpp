// The find of the list screen (/) against the sqlite3 tool looking for the same bytes in one
// column: a text that only the last dish holds, in its memo, typed in another way than stored.
#include <stdexcept>

#include "bench.h"
#include "edit/find.h"
#include "store/dish_find.h"
#include "store/dish_list.h"
#include "store/dish_table.h"
#include "text/find_key.h"
#include "text/sjis.h"

namespace bench {

void Find(const Setup& s) {
  using text::sjis::Sj;
  // Stored in half-width katakana, looked for in hiragana.
  const std::string stored = Sj(u8"ﾋﾞｰﾌｼﾁｭｰﾉﾀﾞｼ"), typed = Sj(u8"びーふしちゅー"), piece = Sj(u8"ﾋﾞｰﾌｼﾁｭｰ");
  const std::string db = s.folder + "/" + s.data + "-find.miz";
  CopyToDisk(s.db, db);
  {
    store::DishTable table(db);
    table.FindByNumber(kDishes);
    const store::DishRow read = table.ReadRow();
    store::Dish d = read.dish;
    d.memo = stored;
    d.Normalize();
    table.UpdateRow(read, d);
  }
  std::string hex;
  for (const unsigned char b : piece) hex += Format("%02X", b);
  const std::string query = "SELECT NUMBER FROM MN WHERE instr(MEMO, X'" + hex + "') ORDER BY NUMBER";

  std::vector<int> list;
  {
    store::DishTable table(db);
    store::CollectDishes(table, store::Conditions{}, list, kDishes);
  }
  constexpr int kRuns = 11;
  std::vector<double> ours, finds, cli;
  int entry = 0;
  for (int run = 0; run <= kRuns; ++run) {  // run 0 fills the page cache and is not counted
    // What RET in the find field runs, from the first dish, with the table opened as the
    // sqlite3 tool opens it.
    auto start = Stopwatch::now();
    double find_ms = 0;
    {
      store::DishTable table(db);
      const auto find_start = Stopwatch::now();
      const std::vector<int> found = store::NumbersHolding(table, text::FindKey(typed));
      entry = edit::NextFound(list, 1, found, true);
      find_ms = MsSince(find_start);
    }
    const double ours_ms = MsSince(start);
    start = Stopwatch::now();
    if (Spawn({"sqlite3", db, query}, true) != 0) throw std::runtime_error("the sqlite3 CLI did not run");
    const double cli_ms = MsSince(start);
    if (run > 0) ours.push_back(ours_ms), finds.push_back(find_ms), cli.push_back(cli_ms);
  }
  if (entry != kDishes) throw std::runtime_error(Format("the find went to entry %d, not to the last dish", entry));
  const double a = Median(ours), b = Median(cli);
  Report(s, Format("find (/): %.1f ms vs sqlite3 instr(MEMO) %.1f ms = %.2fx (target <= 1.5x; the last dish "
                   "found, its table opened; %.1f ms of it the pass over the table)",
                   a, b, a / b, Median(finds)),
         a / b <= 1.5);
}

}  // namespace bench
