// The entry form: new dishes one after another, modifying the highlighted dish, the master
// lists on HELP and the registration of unknown genres, books and ingredients on saving.
#include <gtest/gtest.h>

#include <clocale>

#include "e2e/e2e.h"
#include "e2e/fake_remote.h"
#include "e2e/tmux.h"
#include "store/dish_table.h"

namespace e2e {
namespace {

// Every dish of the folder's database in number order.
std::vector<store::Dish> Stored(Folder& f) {
  store::DishTable table(f.dir().File("MIZORAN.MIZ"));
  table.SetIndex("Normal");
  std::vector<store::Dish> dishes;
  for (table.MoveFirst(); !table.AtEnd(); table.MoveNext()) dishes.push_back(table.Read());
  return dishes;
}

// Keys from the name field to the memo, saving: name, genre, book, page, time, calories, six
// ingredients and the memo, each ended by RET.
std::string Fields(const std::vector<std::string>& texts) {
  std::string keys;
  for (const auto& t : texts) keys += (t.empty() ? "" : "\"" + t + "\" ") + "<RET> ";
  return keys;
}

TEST(EntryForm, FirstDishOfAnEmptyTableRegistersItsGenreAndIngredients) {
  Folder f;
  // Both ingredients are new: the first question is answered "register", the second ESC,
  // the genre question "register"; the book stays blank and is never asked about.
  Result run = f.Script("<INS> <SNAP> " +
                        Fields({"肉じゃが", "和食", "", "12", "30", "450", "牛肉", "じゃがいも", "", "", "", "",
                                "甘めに"}) +
                        "<SNAP> <RET> <SNAP> <RET> <SNAP> <ESC> <SNAP> <ESC> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.snaps[0].Row(24).find("調理の名前を入力します."), std::string::npos);
  EXPECT_NE(run.snaps[1].Row(5).find("登 録 す る"), std::string::npos);
  EXPECT_NE(run.snaps[1].Row(4).find("未登録ｼﾞｬﾝﾙ"), std::string::npos);
  EXPECT_NE(run.snaps[2].Row(4).find("未登録材料"), std::string::npos);
  const std::vector<store::Dish> dishes = Stored(f);
  ASSERT_EQ(dishes.size(), 1u);
  const store::Dish& d = dishes[0];
  EXPECT_EQ(d.number, 1);
  EXPECT_EQ(d.mizoran, Padded("肉じゃが", 30));
  EXPECT_EQ(d.janru, Padded("和食", 20));
  EXPECT_EQ(d.book, std::string(30, ' '));
  EXPECT_EQ(d.page, 12);
  EXPECT_EQ(d.jikan, 30);
  EXPECT_EQ(d.cal, 450);
  EXPECT_EQ(d.Ingredient(1), Padded("牛肉", 20));
  EXPECT_EQ(d.Ingredient(2), Padded("じゃがいも", 20));
  EXPECT_EQ(d.memo, Padded("甘めに", 70));
  EXPECT_EQ(d.hizuke, "      ");
  EXPECT_EQ(d.check, 0);
  EXPECT_EQ(f.dir().Read("MIZORAN.JAN"), Padded("和食", 20) + "\r\n");
  EXPECT_EQ(f.dir().Read("MIZORAN.ZAI"), Padded("牛肉", 20) + "\r\n");
  EXPECT_FALSE(f.dir().Exists("MIZORAN.BOO"));
  // The new dish is listed and the form waits, empty, for the next one.
  const Snapshot& after = run.snaps[4];
  EXPECT_EQ(after.Row(3).substr(0, 7), "    1. ");
  EXPECT_EQ(after.Row(19), " 献立[" + std::string(30, ' ') + "] ｼﾞｬﾝﾙ[" + std::string(20, ' ') + "] 最終[      ]");
  // ESC in the empty form ends it; the list screen's help line is back.
  EXPECT_NE(run.Final().Row(24).find("[↑][↓]:選択"), std::string::npos);
}

TEST(EntryForm, NewDishesAreNumberedAfterTheHighestAndListedLast) {
  Folder f;
  f.Dishes({MakeDish(1, "a", "x"), MakeDish(2, "b", "x"), MakeDish(5, "c", "y")});
  // A condition on genre x hides dish 5; the new dish shows at the end all the same.
  f.WriteSjisLines("MIZORAN.JAN", {"x                   ", "y                   "});
  Result run = f.Script("\"J\" <RET> <INS> \"d\" <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB> <TAB>"
                        " \"e\" " + Fields({"", "", "", "", "", "", "", "", "", "", "", "", ""}) + "<ESC> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<store::Dish> dishes = Stored(f);
  ASSERT_EQ(dishes.size(), 5u);
  EXPECT_EQ(dishes[3].number, 6);
  EXPECT_EQ(dishes[3].mizoran, Padded("d", 30));
  EXPECT_EQ(dishes[4].number, 7);
  const Snapshot& s = run.snaps[0];
  EXPECT_EQ(s.Row(3).substr(0, 7), "    1. ");
  EXPECT_EQ(s.Row(4).substr(0, 7), "    2. ");
  EXPECT_EQ(s.Row(5).substr(0, 7), "    6. ");
  EXPECT_EQ(s.Row(6).substr(0, 7), "    7. ");
}

TEST(EntryForm, ABlankNameIsNotAccepted) {
  Folder f;
  Result run = f.Script("<INS> <RET> <TAB> \"   \" <RET> <SNAP> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].header.substr(run.snaps[0].header.find("cursor")), "cursor 19 7 shown beeps 0");
  EXPECT_NE(run.snaps[0].Row(24).find("調理の名前を入力します."), std::string::npos);
  EXPECT_TRUE(Stored(f).empty());
}

TEST(EntryForm, TheDishLimitAndTheLastNumberRefuseNewDishes) {
  struct Case {
    const char* what;
    std::vector<store::Dish> dishes;
  };
  std::vector<store::Dish> full;
  for (int i = 1; i <= 9999; ++i) full.push_back(MakeDish(i, "x"));
  const Case cases[] = {{"9999 dishes", full}, {"number 32767", {MakeDish(32767, "x")}}};
  for (const Case& c : cases) {
    Folder f;
    f.Dishes(c.dishes);
    Result run = f.Script("<INS> <SNAP> <RET> <SNAP>");
    ASSERT_EQ(run.status, 0) << c.what << run.err;
    EXPECT_NE(run.snaps[0].Row(24).find("これ以上入力できません."), std::string::npos) << c.what;
    EXPECT_NE(run.snaps[1].Row(24).find("[↑][↓]:選択"), std::string::npos) << c.what;
    EXPECT_EQ(Stored(f).size(), c.dishes.size()) << c.what;
  }
}

TEST(EntryForm, LeftInTheNameCopiesTheHighlightedDishDateIncluded) {
  Folder f;
  f.Dishes({MakeDish(1, "親子丼", "丼", "基本の和食", 40, 20, 600, {"鶏肉", "卵"}, "261101", "三つ葉")});
  f.WriteSjisLines("MIZORAN.JAN", {"丼"});
  f.WriteSjisLines("MIZORAN.BOO", {"基本の和食"});
  f.WriteSjisLines("MIZORAN.ZAI", {"鶏肉", "卵"});
  // The copy's lines lack their padding, so registration offers them: ESC declines each.
  Result run = f.Script("<INS> <LEFT> <SNAP> \"特製\" " +
                        Fields({"", "", "", "", "", "", "", "", "", "", "", "", ""}) +
                        "<ESC> <ESC> <ESC> <ESC> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(19), " 献立[親子丼" + std::string(24, ' ') + "] ｼﾞｬﾝﾙ[丼" + std::string(18, ' ') + "] 最終[261101]");
  const std::vector<store::Dish> dishes = Stored(f);
  ASSERT_EQ(dishes.size(), 2u);
  store::Dish want = dishes[0];
  want.number = 2;
  want.mizoran = Padded("特製親子丼", 30);
  EXPECT_EQ(dishes[1], want);
}

TEST(EntryForm, ModifySavesTheDishHighlightedWhenTheFormOpened) {
  Folder f;
  f.Dishes({MakeDish(1, "a"), MakeDish(2, "b"), MakeDish(3, "c")});
  Result run = f.Script("<DOWN> <RET> <CLR> \"bb\" <DOWN> <DOWN> <SNAP> " +
                        Fields({"", "", "", "", "", "", "", "", "", "", "", "", ""}) + "<SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  // While editing, the list moved but the form kept its text.
  EXPECT_EQ(run.snaps[0].Row(19).substr(0, 10), " 献立[bb");
  const std::vector<store::Dish> dishes = Stored(f);
  EXPECT_EQ(dishes[0].mizoran, Padded("a", 30));
  EXPECT_EQ(dishes[1].mizoran, Padded("bb", 30));
  EXPECT_EQ(dishes[2].mizoran, Padded("c", 30));
  // Back on the list screen the highlight is on the changed dish.
  EXPECT_EQ(run.Final().Row(19).substr(0, 10), " 献立[bb");
  EXPECT_EQ(run.Final().header.find("cursor 19"), std::string::npos);
}

TEST(EntryForm, NumbersOfZeroAreOfferedEmptyAndUntouchedValuesAreKept) {
  Folder f;
  f.Dishes({MakeDish(1, "a", "", "", 12345, 0, -20)});
  // Page: RET as offered. Time: offered empty, left empty. Calories: as offered.
  Result run = f.Script("<RET> <RET> <RET> <RET> <RET> <SNAP> <RET> <RET> " +
                        Fields({"", "", "", "", "", "", ""}));
  ASSERT_EQ(run.status, 0) << run.err;
  // The time field holds 0, offered as an empty field.
  EXPECT_NE(run.snaps[0].Row(20).find("時間[   ]"), std::string::npos);
  const std::vector<store::Dish> dishes = Stored(f);
  EXPECT_EQ(dishes[0].page, 12345);
  EXPECT_EQ(dishes[0].jikan, 0);
  EXPECT_EQ(dishes[0].cal, -20);
  EXPECT_EQ(dishes[0].check, 0);
}

TEST(EntryForm, LeftGoesBackAFieldAndHelpChoosesAGenre) {
  Folder f;
  f.WriteSjisLines("MIZORAN.JAN", {"和食                ", "洋食                "});
  // name → genre: HELP, ↓, RET chooses 洋食 → book → page → ← to book → ← to genre.
  Result run = f.Script("<INS> \"a\" <RET> <HELP> <SNAP> <DOWN> <RET> <RET> <LEFT> <LEFT> <SNAP> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.snaps[0].rows[3].find("ｼﾞｬﾝﾙ選択"), std::string::npos);
  const Snapshot& s = run.snaps[1];
  EXPECT_NE(s.Row(19).find("ｼﾞｬﾝﾙ[洋食"), std::string::npos);
  EXPECT_EQ(s.header.substr(s.header.find("cursor")), "cursor 19 45 shown beeps 0");
  EXPECT_TRUE(Stored(f).empty());
}

// A dish typed through a real terminal: UTF-8 in, the same Shift-JIS bytes in the database,
// with the input method switched on around each text field and off after it.
TEST(EntryForm, JapaneseTypedInTheTerminalIsStoredInShiftJis) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  Folder f;
  FakeRemote remote(f.dir());
  f.WriteSjisLines("MIZORAN.CFG", {"FEP = ON"});
  f.WriteSjisLines("MIZORAN.JAN", {"和食                "});
  f.WriteSjisLines("MIZORAN.ZAI", {"豚肉                ", "白菜                "});
  f.Dishes({});
  Tmux tmux(f.path(), "PATH=" + remote.path());
  tmux.WaitUntil([](const std::vector<std::string>& rows) { return rows[23].find("選択") != std::string::npos; });
  tmux.Keys("IC");
  tmux.WaitUntil([](const std::vector<std::string>& rows) { return rows[23].find("名前") != std::string::npos; });
  // Name, genre, book (empty), page, time, calories, two ingredients, four empty, memo.
  for (const char* field : {"豚肉と白菜の重ね蒸し", "和食", "", "58", "20", "310", "豚肉", "白菜", "", "", "", "", "ポン酢で"}) {
    if (*field) tmux.Keys(std::string("-l ") + field);
    tmux.Keys("Enter");
  }
  tmux.WaitUntil([](const std::vector<std::string>& rows) { return rows[2].find("重ね蒸し") != std::string::npos; });
  tmux.Keys("Escape");
  tmux.WaitUntil([](const std::vector<std::string>& rows) { return rows[23].find("選択") != std::string::npos; });
  tmux.Keys("Escape");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.Ended());

  const std::vector<store::Dish> dishes = Stored(f);
  ASSERT_EQ(dishes.size(), 1u);
  store::Dish want = MakeDish(1, "豚肉と白菜の重ね蒸し", "和食", "", 58, 20, 310, {"豚肉", "白菜"}, "", "ポン酢で");
  want.hizuke = "      ";
  EXPECT_EQ(dishes[0], want);
  // On and off around each of the ten text fields and the next dish's name, left with ESC;
  // off once more on leaving the form.
  std::string calls;
  for (int i = 0; i < 11; ++i) calls += "-o\n-c\n";
  EXPECT_EQ(remote.Calls(), calls + "-c\n");
}

}  // namespace
}  // namespace e2e
