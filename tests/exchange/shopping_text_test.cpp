#include "exchange/shopping_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/day_label.h"
#include "text/sjis.h"

namespace exchange {
namespace {

using text::sjis::Sj;

std::string S(std::u8string_view utf8) { return Sj(utf8); }

TEST(ShoppingText, RowTextShowsTheCountFromTwoDishes) {
  EXPECT_EQ(ShoppingRowText({S(u8"えび"), 1}), S(u8"えび"));
  EXPECT_EQ(ShoppingRowText({S(u8"玉ねぎ"), 2}), S(u8"玉ねぎ ×2"));
  EXPECT_EQ(ShoppingRowText({S(u8"玉ねぎ"), 12, true}), S(u8"玉ねぎ ×12"));
}

TEST(ShoppingText, FileIsUtf8WithLfByteForByte) {
  // A line end another program stored in a name stays inside its line.
  const std::vector<std::string> names = {S(u8"肉じゃが"), S(u8"カレー") + "\r\n" + S(u8"甘口"), S(u8"湯豆腐")};
  const std::vector<std::string_view> dishes(names.begin(), names.end());
  // ソ ends in 0x5C: converted whole, never taken for a backslash.
  const std::vector<store::ShoppingRow> rows = {{S(u8"玉ねぎ"), 3}, {S(u8"ソース"), 1}, {S(u8"じゃがいも"), 2}};
  const std::u8string_view want =
      u8"買い物 2026-12-20\n"
      u8"\n"
      u8"肉じゃが\n"
      u8"カレー  甘口\n"
      u8"湯豆腐\n"
      u8"\n"
      u8"玉ねぎ ×3\n"
      u8"ソース\n"
      u8"じゃがいも ×2\n";
  EXPECT_EQ(ShoppingFile("2026-12-20", dishes, rows), std::string(want.begin(), want.end()));
  const std::u8string_view nothing_to_buy = u8"買い物 2026-12-20\n\n湯豆腐\n\n";
  EXPECT_EQ(ShoppingFile("2026-12-20", {dishes[2]}, {}), std::string(nothing_to_buy.begin(), nothing_to_buy.end()));
}

TEST(DayLabel, MonthAndDayWithTheirZerosAndTheWeekdaysKanji) {
  EXPECT_EQ(DayLabel("2026-12-20"), S(u8"12/20(日)"));
  EXPECT_EQ(DayLabel("2027-01-01"), S(u8"01/01(金)"));
  EXPECT_EQ(DayLabel("2028-02-29"), S(u8"02/29(火)"));
  EXPECT_EQ(DayLabel("2026-12-26"), S(u8"12/26(土)"));
  EXPECT_EQ(DayLabel("2026/12/20"), std::string(9, ' '));
}

// The file's dish lines: those on a day of the week first, in the plan's order and each after its
// day; then the others as tallied (by number). 鍋 is on a day but no longer marked: left out.
TEST(ShoppingText, DishesOnDaysFirstInDayOrderThenTheOthers) {
  auto dish = [](int number, std::u8string_view name) {
    store::Dish d;
    d.number = number;
    d.mizoran = S(name);
    d.Normalize();
    return d;
  };
  store::ShoppingTally tally;
  for (const store::Dish& d : {dish(3, u8"肉じゃが"), dish(5, u8"カレー"), dish(9, u8"サラダ"), dish(12, u8"湯豆腐")})
    tally.Add(d);
  const std::vector<store::PlannedDish> plan = {{"2026-12-20", {0, dish(12, u8"湯豆腐")}},
                                                {"2026-12-22", {0, dish(5, u8"カレー")}},
                                                {"2026-12-22", {0, dish(40, u8"鍋")}},
                                                {"2027-01-01", {0, dish(3, u8"肉じゃが")}}};
  EXPECT_EQ(ShoppingDishLines(tally, plan),
            (std::vector<std::string>{S(u8"12/20(日) 湯豆腐"), S(u8"12/22(火) カレー"), S(u8"01/01(金) 肉じゃが"),
                                      S(u8"サラダ")}));
  EXPECT_EQ(ShoppingDishLines(tally, {}),
            (std::vector<std::string>{S(u8"肉じゃが"), S(u8"カレー"), S(u8"サラダ"), S(u8"湯豆腐")}));
}

}  // namespace
}  // namespace exchange
