/*
 * Runs SortAndRenumber on a real table file in a temporary folder and checks the numbers, the list
 * and the file it leaves. The fixture builds the table and a program around a console with no
 * scripted keys; each dish carries a tag in its memo, so it can still be recognised once its
 * number has changed. NumberOrder then reads the table back as number and tag pairs for
 * comparison.
 */
#include "browse/delete_renumber.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/dish_fixture.h"
#include "support/temp_dir.h"
#include "tui/script_console.h"
#include "text/sjis.h"
#include "text/text.h"

namespace store {
namespace {

using testing_support::TempDir;

// The dishes in "Normal" order as "number:memo", the memo naming each dish.
std::vector<std::string> NumberOrder(DishTable& t) {
  std::vector<std::string> out;
  // The walk follows the index chosen here, so it must come before MoveFirst; the table is left on
  // "Normal", past its last dish.
  t.SetIndex("Normal");
  for (t.MoveFirst(); !t.AtEnd(); t.MoveNext()) {
    const Dish d = t.Read();
    out.push_back(std::to_string(d.number) + ":" + text::Trim(d.memo));
  }
  return out;
}

class RenumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p_.palette.Set("COLOR");
    p_.settings.display = "COLOR";
    p_.title = "title";
    p_.header = "header";
    DishTable::Create(path_);
    p_.table = std::make_unique<DishTable>(path_);
  }
  void Add(int number, std::string name, std::string janru, std::string book, int page,
           std::string tag) {
    p_.table->Insert(testing_support::RawDish(number, std::move(name), std::move(janru),
                                              std::move(book), page, std::move(tag)));
  }

  // Declaration order matters: the path needs the folder, the console needs the stream and the
  // program needs the console. Destruction runs backwards, so the table goes before its folder.
  TempDir dir_;
  std::string path_ = dir_.File("MIZORAN.MIZ");
  std::ostringstream out_;
  tui::ScriptConsole con_{{}, std::nullopt, false, out_};
  session::Program p_{con_};
};

TEST_F(RenumberTest, NumbersEveryDishInNameGenreBookPageOrder) {
  const std::string miso_soup = text::sjis::Sj(u8"味噌汁");
  Add(10, "Tofu", "Soup", "B1", 3, "A");
  Add(20, "Miso", "Soup", "B2", 10, "B");
  Add(30, "Miso", "Soup", "B2", 9, "C");  // page 9 before page 10: pages are numbers
  Add(40, "Miso", "Main", "B9", 1, "D");
  Add(50, "Curry", "Main", "B1", 1, "E");
  Add(60, "Miso", "Soup", "B1", 50, "F");
  Add(70, miso_soup, "Soup", "B1", 1, "G");  // Shift-JIS bytes sort after ASCII
  p_.record_count = p_.table->Count();
  p_.conditions.janru = text::Fit("Soup", 20);
  std::vector<int> listed;
  ASSERT_TRUE(CollectDishes(*p_.table, p_.conditions, listed, 9999));
  ASSERT_EQ(listed, (std::vector<int>{10, 20, 30, 60, 70}));
  p_.list = session::ListCursor(listed, {1, 3});

  browse::SortAndRenumber(p_);

  EXPECT_EQ(NumberOrder(*p_.table),
            (std::vector<std::string>{"1:E", "2:D", "3:F", "4:C", "5:B", "6:A", "7:G"}));
  // The Soup dishes F, C, B, A, G now hold 3 to 7, as Curry and the Main Miso took 1 and 2.
  EXPECT_EQ(p_.list.numbers(), (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(p_.list.page_top(), 1);
  // The cursor keeps its place, not its dish: row 3 was number 30 (C) and is now number 5 (B).
  EXPECT_EQ(p_.list.row(), 3);
  EXPECT_EQ(p_.record_count, 7);
  EXPECT_EQ(p_.conditions.janru, text::Fit("Soup", 20));

  // Numbered already: nothing is written, so the file stays byte for byte the same.
  const std::string before = dir_.Read("MIZORAN.MIZ");
  browse::SortAndRenumber(p_);
  EXPECT_TRUE(dir_.Read("MIZORAN.MIZ") == before) << "the second run rewrote records";
  EXPECT_EQ(NumberOrder(*p_.table),
            (std::vector<std::string>{"1:E", "2:D", "3:F", "4:C", "5:B", "6:A", "7:G"}));
  EXPECT_EQ(p_.list.numbers(), (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST_F(RenumberTest, EmptyTableStaysEmpty) {
  browse::SortAndRenumber(p_);
  EXPECT_EQ(p_.table->Count(), 0);
  EXPECT_TRUE(p_.list.empty());
}

}  // namespace
}  // namespace store
