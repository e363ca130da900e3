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
  std::string content;
  CsvExport out = ExportCsv(table, numbers, [&](std::string_view piece) {
    content += piece;
    return true;
  });
  out.content = std::move(content);
  return out;
}

CsvExport ExportCsv(DishTable& table, const std::vector<int>& numbers, const PieceWriter& give) {
  constexpr size_t kPiece = 64u << 10;
  CsvExport out;
  std::string piece;
  bool taken = true;  // the writer took every piece so far
  auto write = [&](const Dish& d) {
    if (!csv::AppendDishLine(d, piece)) ++out.unfaithful;
    ++out.dishes;
    if (piece.size() < kPiece) return;
    taken = give(piece);
    piece.clear();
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
    for (table.MoveFirst(); taken && !table.AtEnd() && next != numbers.end(); table.MoveNext()) {
      const Dish d = table.Read();
      while (next != numbers.end() && *next < d.number) ++next;  // a number no record has
      // Later records of a number written already are passed over: the list has moved on.
      if (next == numbers.end() || *next != d.number) continue;
      write(d);
      ++next;
    }
  } else {
    for (const int n : numbers) {
      if (!taken) break;
      table.FindByNumber(n);
      if (!table.AtEnd()) write(table.Read());
    }
  }
  reading.Commit();
  if (taken && !piece.empty()) give(piece);
  return out;
}

}  // namespace store
