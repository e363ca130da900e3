#include "store/plan.h"

#include <algorithm>

#include "store/marks.h"
#include "store/table_sql.h"
#include "text/text.h"

namespace store {
namespace {

void Place(const DishTable& table, int number, std::string_view day) {
  // The mark first: a failure between the two leaves a marked dish on no day, which is a
  // plan as good as any, never a dish on a day without its mark.
  Mark(table, number);
  // NUMBER is UNIQUE: the dish's entry on another day is replaced.
  TableSql(table, "INSERT OR REPLACE INTO PLAN (DAY, NUMBER) VALUES (?1, ?2)").Bind(1, day).Bind(2, number).Run();
}

// A genre as the suggestion compares it: trimmed, "" for none.
bool GenresClash(const std::string& candidate, const std::vector<std::string>& day_before) {
  if (candidate.empty()) return false;
  return std::find(day_before.begin(), day_before.end(), candidate) != day_before.end();
}

}  // namespace

std::vector<PlannedDish> ReadWeekPlan(DishTable& table, std::string_view today) {
  // Asked first, so that showing the plan writes nothing on most days.
  if (TableSql(table, "SELECT EXISTS (SELECT 1 FROM PLAN WHERE DAY < ?1)").Bind(1, today).Value() != 0)
    TableSql(table, "DELETE FROM PLAN WHERE DAY < ?1").Bind(1, today).Run();
  std::vector<std::pair<std::string, int>> entries;
  TableSql(table, "SELECT DAY, NUMBER FROM PLAN WHERE DAY <= ?1 ORDER BY DAY, NUMBER")
      .Bind(1, AddDays(today, kPlanDays - 1))
      .Run([&](sqlite3_stmt* s) { entries.emplace_back(ColumnText(s, 0), sqlite3_column_int(s, 1)); });
  // A day another program wrote that is none of the seven (a date with a tail, say) would sort
  // among them: it is passed over, as the window passes it over.
  const std::array<std::string, kPlanDays> week = WeekFrom(today);
  std::vector<PlannedDish> plan;
  plan.reserve(entries.size());
  table.SetIndex("Normal");
  for (auto& [day, number] : entries) {
    if (std::find(week.begin(), week.end(), day) == week.end()) continue;
    table.FindByNumber(number);
    if (!table.AtEnd()) plan.push_back({std::move(day), table.ReadRow()});
  }
  return plan;
}

std::vector<DishRow> ReadMarkedRows(DishTable& table) {
  const std::vector<int> numbers = MarkedNumbers(table);
  std::vector<DishRow> rows;
  rows.reserve(numbers.size());
  table.SetIndex("Normal");
  for (const int n : numbers) {
    table.FindByNumber(n);
    if (!table.AtEnd()) rows.push_back(table.ReadRow());
  }
  return rows;
}

bool PutOnDay(DishTable& table, const DishRow& dish, std::string_view day) {
  DishTable::Transaction work(table);
  if (!table.StillHolds(dish)) return false;
  Place(table, dish.dish.number, day);
  work.Commit();
  return true;
}

bool TakeOffDay(DishTable& table, const DishRow& dish) {
  DishTable::Transaction work(table);
  if (!table.StillHolds(dish)) return false;
  TableSql(table, "DELETE FROM PLAN WHERE NUMBER = ?1").Bind(1, dish.dish.number).Run();
  work.Commit();
  return true;
}

std::array<int, kPlanDays> Suggest(const std::array<std::vector<std::string>, kPlanDays>& week,
                                   const std::vector<ListedDish>& candidates, const std::vector<int>& marked) {
  std::array<int, kPlanDays> chosen{};
  std::vector<bool> taken(candidates.size(), false);
  std::vector<std::string> genres(candidates.size());
  for (size_t k = 0; k < candidates.size(); ++k) {
    genres[k] = text::Trim(candidates[k].janru);
    taken[k] = std::binary_search(marked.begin(), marked.end(), candidates[k].number);
  }
  std::vector<int> given;  // numbers given to a day: a number two records share goes once
  std::vector<std::string> day_before;
  for (size_t d = 0; d < kPlanDays; ++d) {
    std::vector<std::string> today;
    for (const std::string& g : week[d]) today.push_back(text::Trim(g));
    if (today.empty()) {
      for (size_t k = 0; k < candidates.size(); ++k) {
        if (taken[k] || GenresClash(genres[k], day_before)) continue;
        if (std::find(given.begin(), given.end(), candidates[k].number) != given.end()) continue;
        taken[k] = true;
        given.push_back(candidates[k].number);
        chosen[d] = candidates[k].number;
        today.push_back(genres[k]);
        break;
      }
    }
    day_before = std::move(today);
  }
  return chosen;
}

int SuggestWeek(DishTable& table, const Conditions& shown, std::string_view today, size_t limit) {
  DishTable::Transaction work(table);
  const std::array<std::string, kPlanDays> days = WeekFrom(today);
  std::array<std::vector<std::string>, kPlanDays> week;
  for (const PlannedDish& e : ReadWeekPlan(table, today)) {
    const auto at = std::find(days.begin(), days.end(), e.day);
    if (at != days.end()) week[static_cast<size_t>(at - days.begin())].push_back(e.row.dish.janru);
  }
  // The suggestion is of dishes not marked yet: the marked-only condition would leave none.
  Conditions unmarked = shown;
  unmarked.marked_only = false;
  std::vector<ListedDish> candidates;
  CollectDishesWithGenre(table, unmarked, candidates, limit, ListOrder::kLongestAgo);
  const std::array<int, kPlanDays> chosen = Suggest(week, candidates, MarkedNumbers(table));
  int given = 0;
  for (size_t d = 0; d < kPlanDays; ++d) {
    if (chosen[d] == 0) continue;
    Place(table, chosen[d], days[d]);
    ++given;
  }
  work.Commit();
  return given;
}

}  // namespace store
