// bansan-seed: puts dishes into a dish database (creating it when missing), for the demo
// data, benchmarks and test fixtures.
//
//   bansan-seed DBFILE < dishes.tsv     one dish per line, UTF-8, tab-separated:
//       number name genre book page time calories ing1 ... ing6 date memo
//       (a line starting with # is a comment; missing trailing fields stay blank or 0)
//   bansan-seed DBFILE --generate N     N made-up dishes numbered 1 to N
//   bansan-seed --master WIDTH FILE < lines.txt   a master list file: the UTF-8 lines in
//       Shift-JIS, each blank-padded to WIDTH bytes, CR LF after each
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "store/dish_table.h"
#include "store/files.h"
#include "tui/sjis.h"
#include "tui/text.h"

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) out.push_back(field);
  return out;
}

std::string Sjis(const std::string& utf8, int line) {
  auto s = tui::sjis::FromUtf8(utf8);
  if (!s) {
    std::cerr << "bansan-seed: line " << line << ": no Shift-JIS form for " << utf8 << "\n";
    std::exit(2);
  }
  return *s;
}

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

}  // namespace

int WriteMaster(int width, const std::string& path) {
  std::vector<std::string> lines;
  std::string line;
  int line_no = 0;
  while (std::getline(std::cin, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(tui::Fit(Sjis(line, line_no), width));
  }
  store::Status written = store::ReplaceFile(path, store::JoinCrLf(lines));
  if (!written.ok()) {
    std::cerr << "bansan-seed: " << tui::sjis::ToUtf8(written.message()) << "\n";
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--master") return WriteMaster(std::atoi(argv[2]), argv[3]);
  if (argc != 2 && argc != 4) {
    std::cerr << "usage: bansan-seed DBFILE [--generate N] < dishes.tsv\n";
    return 2;
  }
  const std::string path = argv[1];
  try {
    if (!store::FileExists(path)) store::DishTable::Create(path);
    store::DishTable table(path);
    store::DishTable::Transaction work(table);
    if (argc == 4) {
      const int n = std::atoi(argv[3]);
      for (int i = 1; i <= n; ++i) table.Insert(Generated(i));
    } else {
      std::string line;
      int line_no = 0;
      while (std::getline(std::cin, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto f = SplitTabs(line);
        f.resize(15);
        store::Dish d;
        d.number = std::atoi(f[0].c_str());
        d.mizoran = Sjis(f[1], line_no);
        d.janru = Sjis(f[2], line_no);
        d.book = Sjis(f[3], line_no);
        d.page = std::atoi(f[4].c_str());
        d.jikan = std::atoi(f[5].c_str());
        d.cal = std::atoi(f[6].c_str());
        for (int i = 1; i <= 6; ++i) d.SetIngredient(i, Sjis(f[static_cast<size_t>(6 + i)], line_no));
        d.hizuke = Sjis(f[13], line_no);
        d.memo = Sjis(f[14], line_no);
        d.Normalize();
        table.Insert(d);
      }
    }
    work.Commit();
  } catch (const store::StoreError& e) {
    std::cerr << "bansan-seed: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
