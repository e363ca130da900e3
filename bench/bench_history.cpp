// The ご無沙汰 order (F5 and back) against the sqlite3 tool sorting the same dishes by date, and
// bringing a version-1 file forward at start-up against starting on a version-2 file.
#include <sqlite3.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench.h"
#include "store/dish_list.h"
#include "store/dish_table.h"
#include "store/renumber.h"

namespace bench {

// A year below '70' counts as 20yy and the rest as 19yy, so '080327' sorts as 20080327 and
// '890814' as 19890814. A blank date also compares below '70': it becomes '20' and spaces, which
// puts it after every 19yy date and before every 20yy one. NUMBER settles equal dates.
const char* const kByDate =
    "SELECT NUMBER FROM MN ORDER BY CASE WHEN substr(HIZUKE,1,2) < '70' THEN '20' ELSE '19' END "
    "|| HIZUKE, NUMBER";

std::string WithDates(const Setup& s) {
  const std::string path = s.folder + "/" + s.data + "-dated.miz";
  if (fs::exists(path)) return path;
  CopyToDisk(s.db, path);
  // The first matching WHEN wins, so row 51, divisible by both 3 and 17, is blank. '261399' has
  // month 13 and day 99. Otherwise the year runs from 70 to 119, less 100 once it reaches 100: row
  // 1 gives 19 + 70 = 89 and '890814', row 2 gives 38 + 70 = 108, hence 08 and '080327'. Days stop
  // at 28, so they exist in every month.
  Sql(path,
      "UPDATE MN SET HIZUKE = CASE WHEN rowid % 3 = 0 THEN '      ' WHEN rowid % 17 = 0 THEN '261399' "
      "ELSE printf('%02d%02d%02d', (rowid * 7919) % 50 + 70 - 100 * ((rowid * 7919) % 50 + 70 >= 100), "
      "(rowid * 31) % 12 + 1, (rowid * 13) % 28 + 1) END");
  return path;
}

void LongestAgoOrder(const Setup& s) {
  constexpr int kRuns = 11;
  const std::string db = WithDates(s);
  std::vector<double> ours, cli;
  // Opened once before the clock starts: our times hold the two list builds and not the opening.
  store::DishTable table(db);
  for (int run = 0; run <= kRuns; ++run) {  // run 0 fills the page cache and is not counted
    auto start = Stopwatch::now();
    std::vector<int> list;
    store::CollectDishes(table, store::Conditions{}, list, kDishes, store::ListOrder::kLongestAgo);
    // Taken now because the next call fills the same vector. Both sizes are checked only after the
    // clock has stopped.
    const size_t by_date = list.size();
    store::CollectDishes(table, store::Conditions{}, list, kDishes, store::ListOrder::kNumber);
    const double ours_ms = MsSince(start);
    if (by_date != kDishes || list.size() != kDishes) throw std::runtime_error("a list lost dishes");

    start = Stopwatch::now();
    if (Spawn({"sqlite3", db, kByDate}, true) != 0)
      throw std::runtime_error("the sqlite3 CLI did not run (Debian package sqlite3)");
    const double cli_ms = MsSince(start);
    if (run > 0) ours.push_back(ours_ms), cli.push_back(cli_ms);
  }
  const double a = Median(ours), b = Median(cli);
  Report(s, Format("F5 and back (both list builds): %.1f ms vs sqlite3 CLI date sort %.1f ms = %.2fx "
                   "(target <= 1.5x)", a, b, a / b),
         a / b <= 1.5);
}

// Leaves its version-1 file in the run's folder, where RenumberWithHistory looks for it, so this
// figure has to run first.
void Migration(const Setup& s) {
  constexpr int kRuns = 7;
  const std::string dated = WithDates(s);
  const std::string v1 = s.folder + "/" + s.data + "-v1.miz";
  CopyToDisk(dated, v1);
  // VACUUM rebuilds the file without the pages the dropped tables leave free. It cannot run inside
  // a transaction, so the statements stand without a BEGIN.
  Sql(v1, "DROP TABLE COOKED; DROP TABLE MARKED; PRAGMA user_version = 1; VACUUM");
  const std::string folder = s.folder + "/" + s.data + "-migration";
  fs::create_directories(folder);
  const std::string keys = folder + "/keys";
  std::ofstream(keys).flush();  // an empty script: start, draw the list, end
  const std::string file = folder + "/MIZORAN.MIZ";
  // One start-up: the whole start in script mode, the list built and drawn, then the end.
  auto start_up = [&](const std::string& from) {
    // A start changes a version-1 file in place, so each one needs a new copy; without it only the
    // first would migrate. The copying ends before the clock starts.
    CopyToDisk(from, file);
    const auto start = Stopwatch::now();
    if (Spawn({s.bansan, "--script", keys, file}, true) != 0) throw std::runtime_error("bansan failed to start");
    return MsSince(start);
  };
  std::vector<double> migrating, current;
  start_up(dated);  // fills the page cache
  for (int run = 0; run < kRuns; ++run) {
    // The two kinds of start alternate, so a slow spell of the machine falls on both.
    migrating.push_back(start_up(v1));
    current.push_back(start_up(dated));
  }
  const double a = Median(migrating), b = Median(current);
  Report(s, Format("start-up bringing a version-1 file forward: %.1f ms vs start-up on version 2 %.1f ms "
                   "= %.2fx (target <= 2x)", a, b, a / b),
         a / b <= 2.0);
}

void RenumberWithHistory(const Setup& s) {
  constexpr int kRuns = 5;
  // The dated dishes brought forward from version 1: two thirds of them with a history entry.
  const std::string v1 = s.folder + "/" + s.data + "-v1.miz";
  if (!fs::exists(v1)) throw std::runtime_error("no version-1 file (the start-up figure makes it)");
  const std::string with_history = s.folder + "/" + s.data + "-history.miz";
  // The block below opens and closes this copy once, which migrates it, so the runs copy a file
  // already brought forward and no migration enters their times.
  CopyToDisk(v1, with_history);
  { store::DishTable brought_forward(with_history); }
  const std::string ours_file = s.folder + "/" + s.data + "-history-renumber.miz";
  const std::string sql_file = s.folder + "/" + s.data + "-history-renumber-sql.miz";
  std::vector<double> ours, sql;
  for (int run = 0; run < kRuns; ++run) {
    // Renumbering rewrites the file, so each run starts again from the unsorted copy.
    CopyToDisk(with_history, ours_file);
    {
      store::DishTable table(ours_file);
      const auto start = Stopwatch::now();
      store::Renumber(table);
      ours.push_back(MsSince(start));
    }
    CopyToDisk(with_history, sql_file);
    sqlite3* db = nullptr;
    sqlite3_open_v2(sql_file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A negative cache_size counts KiB: 16384 KiB is 16 MiB. It is set before the clock starts.
    sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    const auto start = Stopwatch::now();
    // The subquery numbers the rows from 1 in name, genre, book and page order, and the rowid ties
    // each number to its row. COMMIT is inside the timed call, so the write to disk counts. If the
    // UPDATE fails, COMMIT is not reached and closing the connection rolls back.
    const int rc = sqlite3_exec(db,
                                "BEGIN IMMEDIATE; UPDATE MN SET NUMBER = r.n FROM (SELECT rowid AS id, row_number() "
                                "OVER (ORDER BY MIZORAN, JANRU, BOOK, PAGE) AS n FROM MN) AS r WHERE MN.rowid = "
                                "r.id; COMMIT",
                                nullptr, nullptr, nullptr);
    sql.push_back(MsSince(start));
    sqlite3_close(db);
    // Checked after the close, so the connection is released before the throw.
    if (rc != SQLITE_OK) throw std::runtime_error("the SQL UPDATE failed");
  }
  const double a = Median(ours), b = Median(sql);
  Report(s, Format("sort and renumber with the history: %.1f ms vs one SQL UPDATE of MN alone %.1f ms = %.2fx "
                   "(no target of its own; the one without a history has 1.2x)", a, b, a / b),
         true);
}

}  // namespace bench
