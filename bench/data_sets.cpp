#include "data_sets.h"

#include <stdexcept>

#include "store/dish.h"
#include "store/dish_table.h"
#include "text/sjis.h"
#include "text/text.h"

namespace bench {
namespace {

// A spread of 0 .. m - 1 that is not in the order of n.
int Scatter(int n, int m) { return static_cast<int>((static_cast<long>(n) * 7919) % m); }

// Full-width text of exactly w bytes taken from a pool of double-byte characters; an odd
// width ends in a half-width katakana.
std::string FullWidth(int w, int start) {
  static const std::string pool = text::sjis::Sj(
      u8"肉じゃがカレーライス鯖の味噌煮親子丼ハンバーグ麻婆豆腐筑前煮玉ねぎ人参豚肉鶏肉豆腐"
      u8"牛乳卵醤油味醂砂糖塩胡椒生姜大根白菜葱茸蓮根牛蒡南瓜茄子胡瓜家庭料理の基本毎日のおかず");
  const size_t chars = pool.size() / 2;
  std::string out;
  for (int i = 0; i + 2 <= w; i += 2) out += pool.substr(2 * ((static_cast<size_t>(start) + out.size() / 2) % chars), 2);
  if (w % 2 == 1) out += "\xB1";  // ｱ
  return out;
}

std::string Tagged(std::string tag, int n) { return tag.append(std::to_string(n)); }

store::Dish Ascii(int n) {
  store::Dish d;
  d.number = n;
  d.mizoran = text::Fit(Tagged("Dish ", Scatter(n, 10007)), store::kNameWidth);
  d.janru = text::Fit(Tagged("G", n % 5), store::kJanruWidth);
  d.book = text::Fit(Tagged("Book ", n % 7), store::kBookWidth);
  for (int i = 1; i <= n % 7; ++i) d.SetIngredient(i, Tagged("i", (n + i) % 40));
  d.memo = text::Fit(Tagged("m", n), store::kMemoWidth);
  return d;
}

store::Dish Japanese(int n) {
  store::Dish d;
  d.number = n;
  // Every width from 1 byte up to the field's, in turn.
  d.mizoran = text::Fit(FullWidth(1 + n % store::kNameWidth, Scatter(n, 97)), store::kNameWidth);
  d.janru = text::Fit(FullWidth(1 + n % store::kJanruWidth, n % 11), store::kJanruWidth);
  d.book = text::Fit(FullWidth(1 + (n * 3) % store::kBookWidth, n % 13), store::kBookWidth);
  for (int i = 1; i <= n % 7; ++i) d.SetIngredient(i, FullWidth(1 + (n + i) % store::kIngredientWidth, n + i));
  d.memo = text::Fit(FullWidth(n % (store::kMemoWidth + 1), n), store::kMemoWidth);
  return d;
}

// Every field at its full width and six ingredients of every width, each dish's own mix: a
// ledger that grew for years, for the memory figures.
store::Dish Full(int n) {
  store::Dish d;
  d.number = n;
  d.mizoran = FullWidth(store::kNameWidth, Scatter(n, 97));
  d.janru = FullWidth(store::kJanruWidth, n % 11);
  d.book = FullWidth(store::kBookWidth, n % 13);
  for (int i = 1; i <= store::kIngredients; ++i)
    d.SetIngredient(i, FullWidth(1 + (n * 7 + i) % store::kIngredientWidth, n + i));
  d.memo = FullWidth(store::kMemoWidth, n);
  return d;
}

}  // namespace

void WriteDishes(const std::string& path, const std::string& style, int n) {
  if (style != "ascii" && style != "full-width" && style != "full") throw std::invalid_argument("no data set " + style);
  store::DishTable::Create(path);
  store::DishTable table(path);
  store::DishTable::Transaction work(table);
  for (int i = 1; i <= n; ++i) {
    store::Dish d = style == "ascii" ? Ascii(i) : style == "full" ? Full(i) : Japanese(i);
    d.page = (i * 13) % 300 + 1;
    d.jikan = (i * 5) % 90 + 10;
    d.cal = (i * 37) % 900 + 100;
    d.hizuke = i % 3 == 0 && style != "full" ? "      " : "2612" + text::ZeroPad(i % 28 + 1, 2);
    table.Insert(d);
  }
  work.Commit();
}

}  // namespace bench
