#include "store/shopping_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/sjis.h"

namespace store {
namespace {

using text::sjis::Sj;

std::string S(std::u8string_view utf8) { return Sj(utf8); }

// A dish of a UTF-8 name and up to six ingredients, as the table would give it (padded).
Dish Marked(int number, std::u8string_view name, const std::vector<std::u8string_view>& ingredients) {
  Dish d;
  d.number = number;
  d.mizoran = S(name);
  for (size_t i = 0; i < ingredients.size(); ++i) d.SetIngredient(static_cast<int>(i) + 1, S(ingredients[i]));
  d.Normalize();
  return d;
}

// The week of the fixture: dishes in number order, as the shopping list reads them.
std::vector<Dish> Week() {
  return {
      // a blank slot between two ingredients, and leading blanks that trimming removes
      Marked(3, u8"肉じゃが", {u8"じゃがいも", u8"", u8"  牛肉", u8"玉ねぎ"}),
      // 玉ねぎ twice in one dish counts one dish; パクチー and 塩麹 are not in the master list
      Marked(5, u8"カレー", {u8"玉ねぎ", u8"パクチー", u8"じゃがいも", u8"玉ねぎ", u8"塩麹"}),
      Marked(9, u8"サラダ", {u8"", u8"", u8"", u8"", u8"", u8"塩麹"}),
      Marked(12, u8"湯豆腐", {}),
      Marked(14, u8"生春巻き", {u8"パクチー", u8"えび", u8"玉ねぎ"}),
  };
}

// Shelf order, padded as the program writes entries; 牛肉 listed twice keeps its first place;
// にんじん is used by no dish.
std::vector<std::string> Shelves() {
  return {S(u8"玉ねぎ              "), S(u8"にんじん"), S(u8"牛肉"), S(u8"じゃがいも  "), S(u8"牛肉")};
}

TEST(ShoppingListTest, MasterOrderThenUnknownInFirstAppearanceWithDishCounts) {
  const std::vector<ShoppingRow> want = {
      {S(u8"玉ねぎ"), 3}, {S(u8"牛肉"), 1}, {S(u8"じゃがいも"), 2},
      {S(u8"パクチー"), 2}, {S(u8"塩麹"), 2}, {S(u8"えび"), 1},
  };
  EXPECT_EQ(BuildShoppingList(Week(), Shelves()), want);
}

TEST(ShoppingListTest, WithoutMasterListEverythingInFirstAppearance) {
  const std::vector<ShoppingRow> want = {
      {S(u8"じゃがいも"), 2}, {S(u8"牛肉"), 1}, {S(u8"玉ねぎ"), 3},
      {S(u8"パクチー"), 2}, {S(u8"塩麹"), 2}, {S(u8"えび"), 1},
  };
  EXPECT_EQ(BuildShoppingList(Week(), {}), want);
  EXPECT_TRUE(BuildShoppingList({Marked(1, u8"湯豆腐", {})}, Shelves()).empty());
}

TEST(ShoppingListTest, RowTextShowsTheCountFromTwoDishes) {
  EXPECT_EQ(ShoppingRowText({S(u8"えび"), 1}), S(u8"えび"));
  EXPECT_EQ(ShoppingRowText({S(u8"玉ねぎ"), 2}), S(u8"玉ねぎ ×2"));
  EXPECT_EQ(ShoppingRowText({S(u8"玉ねぎ"), 12}), S(u8"玉ねぎ ×12"));
}

// The dishes on days first, in the plan's order, each after its day; then the others by number.
// 鍋's entry is for a dish not among the marked ones (its mark gone): left out.
TEST(ShoppingListTest, FileIsUtf8WithLfByteForByteDishesOnDaysFirst) {
  const std::vector<Dish> week = Week();
  const std::vector<PlannedDish> plan = {
      {"2026-12-20", {0, week[4]}},
      {"2026-12-22", {0, week[2]}},
      {"2026-12-22", {0, Marked(40, u8"鍋", {})}},
      {"2027-01-02", {0, week[0]}},
  };
  const std::string file = ShoppingFile("2026-12-20", week, plan, BuildShoppingList(week, Shelves()));
  const std::u8string_view want =
      u8"買い物 2026-12-20\n"
      u8"\n"
      u8"12/20(日) 生春巻き\n"
      u8"12/22(火) サラダ\n"
      u8"01/02(土) 肉じゃが\n"
      u8"カレー\n"
      u8"湯豆腐\n"
      u8"\n"
      u8"玉ねぎ ×3\n"
      u8"牛肉\n"
      u8"じゃがいも ×2\n"
      u8"パクチー ×2\n"
      u8"塩麹 ×2\n"
      u8"えび\n";
  EXPECT_EQ(file, std::string(want.begin(), want.end()));
  // Without a plan the dishes are listed as before, by number.
  const std::string unplanned = ShoppingFile("2026-12-20", week, {}, BuildShoppingList(week, Shelves()));
  EXPECT_NE(unplanned.find(reinterpret_cast<const char*>(u8"\n\n肉じゃが\nカレー\nサラダ\n湯豆腐\n生春巻き\n\n")),
            std::string::npos)
      << unplanned;
}

}  // namespace
}  // namespace store
