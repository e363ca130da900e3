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

store::Dish NamedDish(int number, std::string_view sjis_name) {
  store::Dish d;
  d.number = number;
  d.mizoran = sjis_name;
  d.Normalize();
  return d;
}

// The file as the pieces given to the writer make it; each piece is checked against the size
// ReplaceFile is promised.
std::string FileOf(const store::ShoppingTally& tally, const std::vector<store::PlannedDish>& plan,
                   const std::vector<store::ShoppingRow>& rows) {
  std::string file;
  ShoppingFile("2026-12-20", tally, plan, rows, [&](std::string_view piece) {
    EXPECT_LE(piece.size(), 80u << 10);
    file += piece;
    return true;
  });
  return file;
}

TEST(ShoppingText, FileIsUtf8WithLfByteForByte) {
  // A line end another program stored in a name stays inside its line.
  store::ShoppingTally tally;
  tally.Add(NamedDish(1, S(u8"肉じゃが")));
  tally.Add(NamedDish(2, S(u8"カレー") + "\r\n" + S(u8"甘口")));
  tally.Add(NamedDish(3, S(u8"湯豆腐")));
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
  EXPECT_EQ(FileOf(tally, {}, rows), std::string(want.begin(), want.end()));
  store::ShoppingTally one;
  one.Add(NamedDish(3, S(u8"湯豆腐")));
  const std::u8string_view nothing_to_buy = u8"買い物 2026-12-20\n\n湯豆腐\n\n";
  EXPECT_EQ(FileOf(one, {}, {}), std::string(nothing_to_buy.begin(), nothing_to_buy.end()));
}

// A list of thousands of dishes comes in several pieces that make the whole file; a writer
// that takes no more is given nothing further.
TEST(ShoppingText, ALongListIsGivenInPiecesAndStopsWhenRefused) {
  store::ShoppingTally tally;
  std::string want = "\xE8\xB2\xB7\xE3\x81\x84\xE7\x89\xA9 2026-12-20\n\n";  // 買い物
  for (int i = 1; i <= 20000; ++i) {  // some 230 kB
    const std::string name = "dish " + std::to_string(i);
    tally.Add(NamedDish(i, name));
    want += name + "\n";
  }
  want += "\n";
  EXPECT_EQ(FileOf(tally, {}, {}), want);
  int pieces = 0;
  ShoppingFile("2026-12-20", tally, {}, {}, [&](std::string_view) { return ++pieces > 1 ? false : true; });
  EXPECT_EQ(pieces, 2);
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
  auto dish = [](int number, std::u8string_view name) { return NamedDish(number, S(name)); };
  store::ShoppingTally tally;
  for (const store::Dish& d : {dish(3, u8"肉じゃが"), dish(5, u8"カレー"), dish(9, u8"サラダ"), dish(12, u8"湯豆腐")})
    tally.Add(d);
  const std::vector<store::PlannedDish> plan = {{"2026-12-20", {0, dish(12, u8"湯豆腐")}},
                                                {"2026-12-22", {0, dish(5, u8"カレー")}},
                                                {"2026-12-22", {0, dish(40, u8"鍋")}},
                                                {"2027-01-01", {0, dish(3, u8"肉じゃが")}}};
  auto lines = [&](const std::vector<store::PlannedDish>& on_days) {
    std::vector<std::string> out;
    ShoppingDishLines(tally, on_days, [&](std::string_view line) { out.emplace_back(line); });
    return out;
  };
  EXPECT_EQ(lines(plan),
            (std::vector<std::string>{S(u8"12/20(日) 湯豆腐"), S(u8"12/22(火) カレー"), S(u8"01/01(金) 肉じゃが"),
                                      S(u8"サラダ")}));
  EXPECT_EQ(lines({}),
            (std::vector<std::string>{S(u8"肉じゃが"), S(u8"カレー"), S(u8"サラダ"), S(u8"湯豆腐")}));
}

}  // namespace
}  // namespace exchange
