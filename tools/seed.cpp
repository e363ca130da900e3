// bansan-seed: puts dishes into a dish database (creating it when missing), for the demo
// data, benchmarks and test fixtures.
//
//   bansan-seed DBFILE --import FILE.CSV   the dishes of a CSV file, read by the program's own
//       CSV import (numbered after the highest dish, all or nothing)
//   bansan-seed DBFILE --generate N        N made-up dishes numbered 1 to N
//
// Exit status 0 on success, 1 when the file or the database fails (nothing is added), 2 on
// wrong usage.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "store/csv_table.h"
#include "store/dish_table.h"
#include "store/files.h"
#include "tui/sjis.h"
#include "tui/text.h"

namespace {

// The dish limit of the program; the import refuses a file that would pass it.
constexpr int kDishLimit = 9999;

store::Dish Generated(int n) {
  static const char8_t* const kNames[] = {u8"肉じゃが", u8"カレーライス", u8"鯖の味噌煮", u8"親子丼",
                                       u8"ハンバーグ", u8"麻婆豆腐", u8"ﾐﾈｽﾄﾛｰﾈ", u8"筑前煮"};
  static const char8_t* const kGenres[] = {u8"和食", u8"洋食", u8"中華", u8"汁物"};
  static const char8_t* const kBooks[] = {u8"家庭料理の基本", u8"毎日のおかず", u8"ｽｰﾌﾟの本"};
  static const char8_t* const kFoods[] = {u8"じゃがいも", u8"玉ねぎ", u8"にんじん", u8"豚肉", u8"鶏肉", u8"豆腐"};
  store::Dish d;
  d.number = n;
  d.mizoran = tui::Fit(tui::sjis::Sj(kNames[(n * 7) % 8]) + " " + std::to_string(n), 30);
  d.janru = tui::Fit(tui::sjis::Sj(kGenres[n % 4]), 20);
  d.book = tui::Fit(tui::sjis::Sj(kBooks[n % 3]), 30);
  d.page = (n * 13) % 300 + 1;
  d.jikan = (n * 5) % 90 + 10;
  d.cal = (n * 37) % 900 + 100;
  for (int i = 1; i <= 1 + n % 6; ++i) d.SetIngredient(i, tui::sjis::Sj(kFoods[(n + i) % 6]));
  d.hizuke = n % 3 == 0 ? "      " : "2612" + tui::ZeroPad(n % 28 + 1, 2);
  return d;
}

// Failures are returned, never ended with exit(): a transaction left open by exit() would be
// undone only by SQLite's recovery at the next open.
int Import(store::DishTable& table, const std::string& csv_path) {
  std::vector<std::string> lines;
  if (const store::Status read = store::ReadLines(csv_path, lines); !read.ok()) {
    std::cerr << "bansan-seed: " << tui::sjis::ToUtf8(read.message()) << "\n";
    return 1;
  }
  const store::CsvImport imported = store::ImportCsv(table, lines, kDishLimit);
  if (!imported.status.ok()) {
    std::cerr << "bansan-seed: " << csv_path << ": "
              << tui::sjis::ToUtf8(imported.status.message()) << "\n";
    return 1;
  }
  return 0;
}

int Generate(store::DishTable& table, int n) {
  store::DishTable::Transaction work(table);
  for (int i = 1; i <= n; ++i) table.Insert(Generated(i));
  work.Commit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() != 3 || (args[1] != "--import" && args[1] != "--generate")) {
    std::cerr << "usage: bansan-seed DBFILE --import FILE.CSV\n"
                 "       bansan-seed DBFILE --generate N\n";
    return 2;
  }
  const std::string& path = args[0];
  try {
    if (!store::FileExists(path)) store::DishTable::Create(path);
    store::DishTable table(path);
    if (args[1] == "--import") return Import(table, args[2]);
    return Generate(table, std::atoi(args[2].c_str()));
  } catch (const store::StoreError& e) {
    std::cerr << "bansan-seed: " << e.what() << "\n";
    return 1;
  }
}
