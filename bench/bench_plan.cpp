// F9, the week on days: opening the window on a plan of four weeks, and INS suggesting a week
// from every dish, each against the sqlite3 tool reading the same.
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench.h"
#include "exchange/week_plan_command.h"
#include "store/dish_list.h"
#include "store/dish_table.h"
#include "store/plan.h"
#include "store/week_days.h"

namespace bench {
namespace {

constexpr const char* kToday = "2026-12-20";

}  // namespace

void WeekWindow(const Setup& s) {
  constexpr int kRuns = 21, kDays = 28, kPast = 21, kPerDay = 3;
  const std::string db = s.folder + "/" + s.data + "-plan.miz";
  CopyToDisk(s.db, db);
  { store::DishTable brought_forward(db); }
  // Four weeks of three dishes a day, spread over the table: three weeks past, which the
  // window drops, and the seven days it reads. Put back before each run.
  std::string plan = "BEGIN; DELETE FROM PLAN; DELETE FROM MARKED;";
  for (int d = 0; d < kDays; ++d) {
    for (int k = 0; k < kPerDay; ++k) {
      const int n = 1 + (d * kPerDay + k) * (kDishes / (kDays * kPerDay));
      const std::string number = std::to_string(n);
      plan += "INSERT INTO MARKED VALUES (" + number + "); INSERT INTO PLAN VALUES ('" +
              store::AddDays(kToday, d - kPast) + "', " + number + ");";
    }
  }
  plan += "COMMIT;";
  const std::string query =
      "SELECT PLAN.DAY, MN.* FROM PLAN JOIN MN ON MN.NUMBER = PLAN.NUMBER ORDER BY PLAN.DAY, PLAN.NUMBER";

  sqlite3* other = nullptr;
  sqlite3_open_v2(db.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
  std::vector<double> ours, cli;
  size_t shown = 0;
  {
    store::DishTable table(db);  // open for the whole run, as in the program
    for (int run = 0; run <= kRuns; ++run) {  // run 0 fills the page cache and is not counted
      Exec(other, plan);
      auto start = Stopwatch::now();
      if (Spawn({"sqlite3", db, query}, true) != 0) throw std::runtime_error("the sqlite3 CLI did not run");
      const double cli_ms = MsSince(start);

      // What F9 does before it draws: the past days dropped, the week read, its rows made.
      start = Stopwatch::now();
      const std::vector<store::PlannedDish> week = store::ReadWeekPlan(table, kToday);
      const std::vector<std::string> rows = exchange::WeekRows(kToday, week);
      const double ours_ms = MsSince(start);
      shown = week.size();
      if (run > 0) ours.push_back(ours_ms), cli.push_back(cli_ms);
    }
  }
  sqlite3_close(other);
  if (shown != 7 * kPerDay) throw std::runtime_error("F9 read " + std::to_string(shown) + " dishes of its week");
  const double a = Median(ours), b = Median(cli);
  Report(s, Format("F9 week window: %.2f ms vs sqlite3 SELECT of the plan JOIN MN %.2f ms = %.2fx "
                   "(target <= 1.5x; a plan of %d days x %d dishes: %d past days dropped, the week's %zu read)",
                   a, b, a / b, kDays, kPerDay, kPast, shown),
         a / b <= 1.5);
}

void WeekSuggestion(const Setup& s) {
  constexpr int kRuns = 11;
  const std::string db = s.folder + "/" + s.data + "-suggest.miz";
  CopyToDisk(WithDates(s), db);
  { store::DishTable brought_forward(db); }
  sqlite3* other = nullptr;
  sqlite3_open_v2(db.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
  std::vector<double> ours, cli;
  int given = 0;
  {
    store::DishTable table(db);  // open for the whole run, as in the program
    for (int run = 0; run <= kRuns; ++run) {  // run 0 fills the page cache and is not counted
      Exec(other, "DELETE FROM PLAN; DELETE FROM MARKED");  // an empty week each time
      auto start = Stopwatch::now();
      given = store::SuggestWeek(table, store::Conditions{}, kToday, kDishes);
      const double ours_ms = MsSince(start);

      start = Stopwatch::now();
      if (Spawn({"sqlite3", db, kByDate}, true) != 0) throw std::runtime_error("the sqlite3 CLI did not run");
      const double cli_ms = MsSince(start);
      if (run > 0) ours.push_back(ours_ms), cli.push_back(cli_ms);
    }
  }
  sqlite3_close(other);
  if (given != 7) throw std::runtime_error("INS gave " + std::to_string(given) + " days a dish");
  const double a = Median(ours), b = Median(cli);
  Report(s, Format("F9 INS suggestion: %.1f ms vs sqlite3 CLI date sort %.1f ms = %.2fx "
                   "(target <= 2x; %d dishes, an empty week filled and written each time)",
                   a, b, a / b, kDishes),
         a / b <= 2.0);
}

}  // namespace bench
