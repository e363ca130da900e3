#include "exchange/shopping_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace exchange
