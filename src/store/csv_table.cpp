#include "store/csv_table.h"

#include <algorithm>
#include <functional>
#include <span>

#include "store/cooking_log.h"
#include "store/csv.h"
#include "store/dish_side_rows.h"
#include "tui/sjis.h"

namespace store {
namespace {

using tui::sjis::Sj;

// The place of a dish in the file, as the messages name it: "12件目(25行目)".
std::string Place(int dish, int line) {
  return std::to_string(dish) + Sj(u8"件目(") + std::to_string(line) + Sj(u8"行目)");
}

const std::string& NumberItemName(int item) {
  switch (item) {
    case csv::kPageItem: return Sj(u8"ﾍﾟｰｼﾞ");
    case csv::kJikanItem: return Sj(u8"時間");
    default: return Sj(u8"ｶﾛﾘｰ");
  }
}

// A walk through the table reads every record, a find per dish only the listed ones but at
// about one and a half times the cost of each: the walk wins once the list holds about two
// thirds of the table.
bool WalkPays(size_t listed, int records) { return listed * 3 >= static_cast<size_t>(records) * 2; }

Status Refusal(const std::string& what) { return Status::Error(what + Sj(u8" 何も入力しません.")); }

}  // namespace

CsvImport ImportCsv(DishTable& table, const std::vector<std::string>& lines, int dish_limit) {
  if (table.CurrentIndexName() != "Normal") table.SetIndex("Normal");
  table.MoveLast();
  int highest = 0, check = 0;
  if (!table.AtEnd()) {
    const Dish last = table.Read();
    highest = last.number;
    check = last.check;
  }
  const int before = table.Count();

  // Dishes go in as they are read; a fault leaves before Commit, and the transaction takes
  // back every dish already inserted.
  DishTable::Transaction work(table);
  ForgetStaleFrom(table, highest + 1);
  CookingLog log(table);
  CsvImport result;
  // Items waiting to make a dish (views into the lines), with the line each came from. Line
  // ends are no boundary: a dish may take items from several lines.
  std::vector<std::string_view> items;
  std::vector<int> item_lines;
  size_t used = 0;
  Dish d;

  // Makes the next dish of the file from n waiting items and inserts it; false when the file
  // is refused.
  auto take = [&](size_t n) {
    const int k = result.dishes + 1;
    if (before + k > dish_limit) {
      result.status = Refusal(Place(k, item_lines[used]) + Sj(u8"で献立が ") +
                              std::to_string(dish_limit) + Sj(u8" 件を超えます."));
      return false;
    }
    if (highest + k > kMaxInt) {
      result.status = Refusal(Place(k, item_lines[used]) + Sj(u8"で献立の番号が 32767 を超えます."));
      return false;
    }
    const csv::ItemFault fault = csv::FillDish(std::span(items).subspan(used, n), d);
    if (fault.fault != csv::NumberFault::kNone) {
      const std::string at = Place(k, item_lines[used + static_cast<size_t>(fault.item) - 1]) +
                             Sj(u8"の") + NumberItemName(fault.item);
      result.status = Refusal(at + (fault.fault == csv::NumberFault::kNotDecimal
                                        ? Sj(u8"が数値ではありません.")
                                        : Sj(u8"が -32768～32767 の外です.")));
      return false;
    }
    d.number = highest + k;
    d.check = check;
    table.InsertNormalized(d);  // FillDish fitted the texts
    log.Add(d.number, d.hizuke);
    ++result.dishes;
    used += n;
    return true;
  };
  auto refused = [&] {
    result.dishes = 0;
    return result;
  };

  constexpr size_t kItems = csv::kItems;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // A text file of the old system may end in the end-of-file byte 1A.
    if (i + 1 == lines.size() && !line.empty() && line.back() == '\x1A') line.remove_suffix(1);
    csv::SplitItems(line, items);
    item_lines.resize(items.size(), static_cast<int>(i + 1));
    while (items.size() - used >= kItems) {
      if (!take(kItems)) return refused();
    }
    if (used > 0) {
      items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(used));
      item_lines.erase(item_lines.begin(), item_lines.begin() + static_cast<std::ptrdiff_t>(used));
      used = 0;
    }
  }
  // The file ended inside a dish: its missing items are empty.
  if (!items.empty() && !take(items.size())) return refused();
  work.Commit();
  return result;
}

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
