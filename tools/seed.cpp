// bansan-seed: puts N made-up dishes, numbered 1 to N, into a dish database (creating it when
// missing), for the benchmarks and test fixtures. Dishes from a CSV file go in through the
// program itself (its CSV import in script mode), as the demo and new-ledger do.
//
//   bansan-seed DBFILE --generate N        N from 0 to 32767
//
// Exit status 0 on success, 1 when the database fails (nothing is added), 2 on wrong usage.
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "store/dish_table.h"
#include "store/files.h"
#include "text/sjis.h"
#include "text/text.h"

namespace {

store::Dish Generated(int n) {
  static const char8_t* const kNames[] = {u8"肉じゃが", u8"カレーライス", u8"鯖の味噌煮", u8"親子丼",
                                       u8"ハンバーグ", u8"麻婆豆腐", u8"ﾐﾈｽﾄﾛｰﾈ", u8"筑前煮"};
  static const char8_t* const kGenres[] = {u8"和食", u8"洋食", u8"中華", u8"汁物"};
  static const char8_t* const kBooks[] = {u8"家庭料理の基本", u8"毎日のおかず", u8"ｽｰﾌﾟの本"};
  static const char8_t* const kFoods[] = {u8"じゃがいも", u8"玉ねぎ", u8"にんじん", u8"豚肉", u8"鶏肉", u8"豆腐"};
  store::Dish d;
  d.number = n;
  d.mizoran = text::Fit(text::sjis::Sj(kNames[(n * 7) % 8]) + " " + std::to_string(n), 30);
  d.janru = text::Fit(text::sjis::Sj(kGenres[n % 4]), 20);
  d.book = text::Fit(text::sjis::Sj(kBooks[n % 3]), 30);
  d.page = (n * 13) % 300 + 1;
  d.jikan = (n * 5) % 90 + 10;
  d.cal = (n * 37) % 900 + 100;
  for (int i = 1; i <= 1 + n % 6; ++i) d.SetIngredient(i, text::sjis::Sj(kFoods[(n + i) % 6]));
  d.hizuke = n % 3 == 0 ? "      " : "2612" + text::ZeroPad(n % 28 + 1, 2);
  return d;
}

int Generate(store::DishTable& table, int n) {
  store::DishTable::Transaction work(table);
  for (int i = 1; i <= n; ++i) table.Insert(Generated(i));
  work.Commit();
  return 0;
}

// The whole argument as a count of dishes whose numbers fit a dish record: "abc", "12x" and
// "-1" are no count (a lenient read would take them as 0 and report success).
bool ParseCount(const std::string& arg, int& n) {
  const char* end = arg.data() + arg.size();
  const auto [at, error] = std::from_chars(arg.data(), end, n);
  return error == std::errc() && at == end && n >= 0 && n <= store::kMaxInt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  int n = 0;
  if (args.size() != 3 || args[1] != "--generate" || !ParseCount(args[2], n)) {
    std::cerr << "usage: bansan-seed DBFILE --generate N   (N from 0 to " << store::kMaxInt << ")\n";
    return 2;
  }
  const std::string& path = args[0];
  // A failure is returned, never ended with exit(): a transaction left open by exit() would be
  // undone only by SQLite's recovery at the next open.
  try {
    if (!store::FileExists(path)) store::DishTable::Create(path);
    store::DishTable table(path);
    return Generate(table, n);
  } catch (const store::StoreError& e) {
    std::cerr << "bansan-seed: " << e.what() << "\n";
    return 1;
  }
}
