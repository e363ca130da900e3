#include "store/dish_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tui/find_key.h"
#include "tui/sjis.h"

namespace store {
namespace {

std::string Sj(const std::string& utf8) { return tui::sjis::FromUtf8(utf8).value(); }

Dish MakeDish(int number, const std::string& name, const std::string& janru = "", const std::string& book = "",
              const std::vector<std::string>& zairyou = {}, const std::string& memo = "") {
  Dish d;
  d.number = number;
  d.mizoran = Sj(name);
  d.janru = Sj(janru);
  d.book = Sj(book);
  for (size_t i = 0; i < zairyou.size(); ++i) d.SetIngredient(static_cast<int>(i + 1), Sj(zairyou[i]));
  d.memo = Sj(memo);
  d.Normalize();
  return d;
}

TEST(NumbersHolding, EachTextOfTheDishThatTheListShows) {
  testing_support::TempDir dir;
  const std::string path = dir.File("find.miz");
  DishTable::Create(path);
  DishTable table(path);
  // Texts that fill their field up to the next: ﾄ ends one, ﾏﾄ starts the next.
  const std::string twenty = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ";
  for (const Dish& d : {
           MakeDish(9, "ﾄﾏﾄｽｰﾌﾟ"),
           MakeDish(4, "", "", "", {}, "とまとを湯むき"),
           MakeDish(7, "", "", "", {"", "", "", "", "", "トマト"}),
           MakeDish(2, "", "", "ＴＯＭＡＴＯ　トマト"),
           MakeDish(3, "", twenty, "ﾏﾄ"),
           MakeDish(5, "", "", "", {twenty, "ﾏﾄ"}),
           MakeDish(6, "ﾎﾟﾃﾄ", "ﾄﾏ"),
           // Two records of one number: the list shows the first, which does not hold it.
           MakeDish(8, "キャベツ"),
           MakeDish(8, "トマト"),
           // And the other way round: the first holds it, the second does not.
           MakeDish(1, "", "トマト"),
           MakeDish(1, "キャベツ"),
       })
    table.Insert(d);
  EXPECT_EQ(NumbersHolding(table, tui::FindKey(Sj("トマト"))), (std::vector<int>{1, 2, 4, 7, 9}));
  EXPECT_EQ(NumbersHolding(table, tui::FindKey(Sj("tomato "))), (std::vector<int>{2}));
  EXPECT_EQ(NumbersHolding(table, tui::FindKey(Sj("ナス"))), (std::vector<int>{}));
  EXPECT_EQ(NumbersHolding(table, tui::FindKey("")), (std::vector<int>{}));
}

}  // namespace
}  // namespace store
