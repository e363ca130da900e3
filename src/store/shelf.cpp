/*
 * Keeps the shelf order of ingredients and the set of staples, both keyed by the ingredient's
 * bytes. A move reads the order, works out the new one in memory and writes back the positions
 * that differ, all in one transaction, so that no other writer comes between the read and the
 * write.
 */
#include "store/shelf.h"

#include <algorithm>

#include "store/table_sql.h"

namespace store {

namespace {

// A key another program stored as TEXT holds the same bytes but never equals the BLOB this
// program binds, so every statement by key names both forms.
constexpr const char* kSameKey = "(ZAIRYOU = ?1 OR ZAIRYOU = CAST(?1 AS TEXT))";

size_t IndexOf(const std::vector<std::string>& v, const std::string& s) {
  // Gives v.size() when s is absent; MovedOnShelf relies on PlaceShown having placed both texts it
  // looks up.
  return static_cast<size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

// Gives every shown text without a place one: after the placed shown text above it.
void PlaceShown(std::vector<std::string>& shelf, const std::vector<std::string>& shown) {
  // Holds only the texts placed at the start. With shelf a, b and shown a, x, y, the a sets after
  // to 1, x goes in at 1 and y at 2, giving a, x, y, b.
  const std::unordered_set<std::string> placed(shelf.begin(), shelf.end());
  if (std::all_of(shown.begin(), shown.end(), [&](const std::string& s) { return placed.count(s) > 0; })) return;
  size_t after = shelf.size();  // just after the last placed shown text, or the end
  for (const std::string& s : shown) {
    if (placed.count(s) > 0) {
      after = IndexOf(shelf, s) + 1;
    } else {
      shelf.insert(shelf.begin() + static_cast<std::ptrdiff_t>(after), s);
      ++after;
    }
  }
}

}  // namespace

std::vector<std::string> ReadShelf(const DishTable& table) {
  std::vector<std::string> shelf;
  std::unordered_set<std::string> seen;
  TableSql(table, "SELECT ZAIRYOU FROM SHELF ORDER BY PLACE, CAST(ZAIRYOU AS BLOB)").Run([&](sqlite3_stmt* s) {
    std::string name = ColumnText(s, 0);
    // A text stored both as TEXT and as BLOB counts once, at the lower of its places.
    if (seen.insert(name).second) shelf.push_back(std::move(name));
  });
  return shelf;
}

std::vector<std::string> MovedOnShelf(std::vector<std::string> shelf, const std::vector<std::string>& shown,
                                      size_t row, ShelfMove move) {
  if (row >= shown.size()) return shelf;
  if (move == ShelfMove::kUp ? row == 0 : row + 1 >= shown.size()) return shelf;
  const std::string& moving = shown[row];
  const std::string& neighbour = shown[move == ShelfMove::kUp ? row - 1 : row + 1];
  PlaceShown(shelf, shown);
  // Taken out before the neighbour is looked up, since the removal may shift it. With shelf a, b,
  // c and shown a, c, moving c up leaves a, b and puts c at 0: c, a, b. The unshown b is passed
  // over in the one step.
  shelf.erase(shelf.begin() + static_cast<std::ptrdiff_t>(IndexOf(shelf, moving)));
  size_t at = IndexOf(shelf, neighbour);
  if (move == ShelfMove::kDown) ++at;
  shelf.insert(shelf.begin() + static_cast<std::ptrdiff_t>(at), moving);
  return shelf;
}

void MoveOnShelf(DishTable& table, const std::vector<std::string>& shown, size_t row, ShelfMove move) {
  DishTable::Transaction work(table);
  {
    const std::vector<std::string> before = ReadShelf(table);
    const std::vector<std::string> after = MovedOnShelf(before, shown, row, move);
    TableSql update(table, (std::string("UPDATE SHELF SET PLACE = ?2 WHERE ") + kSameKey).c_str());
    TableSql insert(table, "INSERT INTO SHELF (ZAIRYOU, PLACE) VALUES (?1, ?2)");
    for (size_t i = 0; i < after.size(); ++i) {
      if (i < before.size() && before[i] == after[i]) continue;
      const long long place = static_cast<long long>(i) + 1;
      update.BindBlob(1, after[i]).Bind(2, place).Run();
      // The count includes rows that already had this place, so 0 means that the text has no row
      // in either form.
      if (sqlite3_changes(table.connection()) == 0) insert.BindBlob(1, after[i]).Bind(2, place).Run();
    }
  }
  work.Commit();
}

std::unordered_set<std::string> ReadStaples(const DishTable& table) {
  std::unordered_set<std::string> staples;
  TableSql(table, "SELECT ZAIRYOU FROM STAPLE").Run([&](sqlite3_stmt* s) { staples.insert(ColumnText(s, 0)); });
  return staples;
}

void SetStaple(const DishTable& table, std::string_view name, bool staple) {
  // Adding a staple held as TEXT puts a BLOB row beside it, which ReadStaples merges; removing it
  // deletes both.
  if (staple)
    TableSql(table, "INSERT OR IGNORE INTO STAPLE (ZAIRYOU) VALUES (?1)").BindBlob(1, name).Run();
  else
    TableSql(table, (std::string("DELETE FROM STAPLE WHERE ") + kSameKey).c_str()).BindBlob(1, name).Run();
}

}  // namespace store
