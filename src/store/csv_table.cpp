#include "store/csv_table.h"

#include <algorithm>
#include <functional>

#include "store/csv.h"

namespace store {
namespace {

// A walk through the table reads every record, a find per dish only the listed ones but at
// about one and a half times the cost of each: the walk wins once the list holds about two
// thirds of the table.
bool WalkPays(size_t listed, int records) { return listed * 3 >= static_cast<size_t>(records) * 2; }

}  // namespace

CsvExport ExportCsv(DishTable& table, const std::vector<int>& numbers) {
  CsvExport out;
  auto write = [&](const Dish& d) {
    if (!csv::AppendDishLine(d, out.content)) ++out.unfaithful;
    ++out.dishes;
  };
  if (table.CurrentIndexName() != "Normal") table.SetIndex("Normal");
  // One transaction for all the reads: outside one, every statement takes and drops the file
  // lock and checks the file again, which costs more than the read itself. Nothing is written.
  DishTable::Transaction reading(table);
  if (std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<int>()) ==
          numbers.end() &&
      WalkPays(numbers.size(), table.Count())) {
    // The list as built: numbers rising. One walk in number order meets them all, and the
    // first record of each number in that order is the one a find by number gives.
    auto next = numbers.begin();
    for (table.MoveFirst(); !table.AtEnd() && next != numbers.end(); table.MoveNext()) {
      const Dish d = table.Read();
      while (next != numbers.end() && *next < d.number) ++next;  // a number no record has
      // Later records of a number written already are passed over: the list has moved on.
      if (next == numbers.end() || *next != d.number) continue;
      write(d);
      ++next;
    }
  } else {
    for (const int n : numbers) {
      table.FindByNumber(n);
      if (!table.AtEnd()) write(table.Read());
    }
  }
  reading.Commit();
  return out;
}

}  // namespace store
