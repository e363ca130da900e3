#include "store/shopping_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "store/marks.h"
#include "store/shelf.h"
#include "store/table_sql.h"
#include "support/temp_dir.h"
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

std::vector<std::string> Names(const ShoppingTally& t) {
  std::vector<std::string> names;
  for (size_t i = 0; i < t.dish_count(); ++i) names.emplace_back(t.dish(i));
  return names;
}

ShoppingTally Tally(const std::vector<Dish>& dishes) {
  ShoppingTally t;
  for (const Dish& d : dishes) t.Add(d);
  return t;
}

// Master list order, padded as the program writes entries; 牛肉 listed twice keeps its first
// place; にんじん is used by no dish.
std::vector<std::string> Master() {
  return {S(u8"玉ねぎ              "), S(u8"にんじん"), S(u8"牛肉"), S(u8"じゃがいも  "), S(u8"牛肉")};
}

TEST(ShoppingListTest, ShelfThenMasterThenFirstAppearanceWithDishCounts) {
  const ShoppingTally week = Tally(Week());
  EXPECT_EQ(Names(week), (std::vector<std::string>{S(u8"肉じゃが"), S(u8"カレー"), S(u8"サラダ"), S(u8"湯豆腐"),
                                                     S(u8"生春巻き")}));
  const struct {
    const char* what;
    std::vector<std::string> shelf, master;
    std::vector<ShoppingRow> want;
  } cases[] = {
      {"the master list alone", {}, Master(),
       {{S(u8"玉ねぎ"), 3}, {S(u8"牛肉"), 1}, {S(u8"じゃがいも"), 2}, {S(u8"パクチー"), 2}, {S(u8"塩麹"), 2},
        {S(u8"えび"), 1}}},
      {"neither: as first met", {}, {},
       {{S(u8"じゃがいも"), 2}, {S(u8"牛肉"), 1}, {S(u8"玉ねぎ"), 3}, {S(u8"パクチー"), 2}, {S(u8"塩麹"), 2},
        {S(u8"えび"), 1}}},
      // The shelf goes before the master list, also for a text both hold; a shelf text no dish
      // uses takes no row.
      {"the shelf first", {S(u8"えび"), S(u8"にんじん"), S(u8"じゃがいも")}, Master(),
       {{S(u8"えび"), 1}, {S(u8"じゃがいも"), 2}, {S(u8"玉ねぎ"), 3}, {S(u8"牛肉"), 1}, {S(u8"パクチー"), 2},
        {S(u8"塩麹"), 2}}},
  };
  for (const auto& c : cases) EXPECT_EQ(week.Rows(c.shelf, c.master), c.want) << c.what;
  EXPECT_TRUE(Tally({Marked(1, u8"湯豆腐", {})}).Rows({}, Master()).empty());
}

TEST(ShoppingListTest, StaplesAreMarkedInTheirPlace) {
  const std::vector<ShoppingRow> rows = Tally(Week()).Rows({}, Master(), {S(u8"牛肉"), S(u8"塩麹")});
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1], (ShoppingRow{S(u8"牛肉"), 1, true}));
  EXPECT_EQ(rows[4], (ShoppingRow{S(u8"塩麹"), 2, true}));
  EXPECT_FALSE(rows[0].staple);
}

// The stored order after a move in a window that shows `shown` (ingredients by letter).
TEST(ShelfOrderTest, MovesPlaceTheUnplacedAndKeepTheOthersOrder) {
  using V = std::vector<std::string>;
  const struct {
    const char* what;
    V shelf, shown;
    size_t row;
    ShelfMove move;
    V want;
  } cases[] = {
      {"an empty shelf takes the window in its order", {}, {"a", "b", "c"}, 2, ShelfMove::kUp, {"a", "c", "b"}},
      {"down from the first row", {}, {"a", "b", "c"}, 0, ShelfMove::kDown, {"b", "a", "c"}},
      // x and y are not shown: they keep their order, and the move passes over them.
      {"up past texts not shown", {"a", "x", "b", "y"}, {"a", "b"}, 1, ShelfMove::kUp, {"b", "a", "x", "y"}},
      {"down past texts not shown", {"a", "x", "b", "y"}, {"a", "b"}, 0, ShelfMove::kDown, {"x", "b", "a", "y"}},
      // The unplaced go just after the placed row above them, before y.
      {"unplaced after the placed above", {"a", "x", "b", "y"}, {"a", "b", "c", "d"}, 3, ShelfMove::kUp,
       {"a", "x", "b", "d", "c", "y"}},
      {"the last placed row moves down among them", {"a", "x", "b", "y"}, {"a", "b", "c", "d"}, 1, ShelfMove::kDown,
       {"a", "x", "c", "b", "d", "y"}},
      // Off either end of the window nothing changes, not even a place given.
      {"up from the first row", {"x"}, {"a", "b"}, 0, ShelfMove::kUp, {"x"}},
      {"down from the last row", {"x"}, {"a", "b"}, 1, ShelfMove::kDown, {"x"}},
      {"a row past the window", {"x"}, {"a", "b"}, 5, ShelfMove::kUp, {"x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(MovedOnShelf(c.shelf, c.shown, c.row, c.move), c.want) << c.what;
}

// The tables as another program (or a later run) finds them.
class ShelfTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("d.miz");
    DishTable::Create(path_);
    table_ = std::make_unique<DishTable>(path_);
  }
  testing_support::TempDir dir_;
  std::string path_;
  std::unique_ptr<DishTable> table_;
};

TEST_F(ShelfTableTest, MovesWriteOnlyThePlacesThatChange) {
  const std::vector<std::string> shown = {S(u8"玉ねぎ"), S(u8"牛肉"), S(u8"塩")};
  MoveOnShelf(*table_, shown, 2, ShelfMove::kUp);
  EXPECT_EQ(ReadShelf(*table_), (std::vector<std::string>{S(u8"玉ねぎ"), S(u8"塩"), S(u8"牛肉")}));
  // A later open reads the same order; another move keeps the first place's row as it was.
  table_.reset();
  DishTable again(path_);
  RunSql(again, "CREATE TEMP TRIGGER seen AFTER UPDATE ON SHELF BEGIN SELECT RAISE(ABORT, 'changed') "
                "WHERE old.PLACE = 1; END");
  MoveOnShelf(again, {S(u8"玉ねぎ"), S(u8"塩"), S(u8"牛肉")}, 2, ShelfMove::kUp);
  EXPECT_EQ(ReadShelf(again), shown);
}

TEST_F(ShelfTableTest, StaplesFollowTheTextAndBothKeyFormsAreOne) {
  SetStaple(*table_, S(u8"塩"), true);
  SetStaple(*table_, S(u8"塩"), true);
  SetStaple(*table_, S(u8"砂糖"), true);
  SetStaple(*table_, S(u8"砂糖"), false);
  EXPECT_EQ(ReadStaples(*table_), (std::unordered_set<std::string>{S(u8"塩")}));

  // Keys another program stored as TEXT holding the same bytes: unset and moved as the BLOB.
  TableSql(*table_, "INSERT INTO STAPLE VALUES (CAST(?1 AS TEXT))").BindBlob(1, S(u8"醤油")).Run();
  SetStaple(*table_, S(u8"醤油"), false);
  EXPECT_EQ(TableSql(*table_, "SELECT count(*) FROM STAPLE").Value(), 1);
  TableSql(*table_, "INSERT INTO SHELF VALUES (CAST(?1 AS TEXT), 1)").BindBlob(1, S(u8"卵")).Run();
  MoveOnShelf(*table_, {S(u8"卵"), S(u8"葱")}, 1, ShelfMove::kUp);
  EXPECT_EQ(ReadShelf(*table_), (std::vector<std::string>{S(u8"葱"), S(u8"卵")}));
  EXPECT_EQ(TableSql(*table_, "SELECT count(*) FROM SHELF").Value(), 2);
}

TEST_F(ShelfTableTest, TheTallyOfMarkedDishesAndItsRowsFromTheTable) {
  for (const Dish& d : Week()) table_->Insert(d);
  for (const int n : {3, 5, 99}) Mark(*table_, n);  // 99: a mark whose dish is gone
  SetStaple(*table_, S(u8"塩麹"), true);
  MoveOnShelf(*table_, {S(u8"玉ねぎ"), S(u8"パクチー")}, 1, ShelfMove::kUp);
  const ShoppingTally tally = TallyMarkedDishes(*table_);
  EXPECT_EQ(Names(tally), (std::vector<std::string>{S(u8"肉じゃが"), S(u8"カレー")}));
  const std::vector<ShoppingRow> want = {{S(u8"パクチー"), 1}, {S(u8"玉ねぎ"), 2},     {S(u8"牛肉"), 1},
                                         {S(u8"じゃがいも"), 2}, {S(u8"塩麹"), 1, true}};
  EXPECT_EQ(ShoppingRows(*table_, tally, Master()), want);
}

}  // namespace
}  // namespace store
