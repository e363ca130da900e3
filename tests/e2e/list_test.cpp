// The list screen: list lines, paging, scrolling, delete and sort-and-renumber.
#include <gtest/gtest.h>

#include "e2e/e2e.h"

namespace e2e {
namespace {

std::vector<store::Dish> Numbered(int n) {
  std::vector<store::Dish> dishes;
  for (int i = 1; i <= n; ++i) dishes.push_back(MakeDish(i, "料理" + std::to_string(i), "和食"));
  return dishes;
}

// The dish number shown on list row r (3-15) of a snapshot, 0 for a blank row.
int NumberOnRow(const Snapshot& s, int r) {
  const std::string row = s.Row(r);
  return row.size() < 5 ? 0 : std::stoi(row.substr(1, 4));
}

// The list row (3-15) drawn as the cursor bar: black on white.
int BarRow(const Snapshot& s) {
  int bar = 0;
  for (int r = 3; r <= 15; ++r)
    if (s.colours[static_cast<size_t>(r - 1)].substr(0, 2) == "kw") {
      EXPECT_EQ(bar, 0) << "two bars";
      bar = r;
    }
  return bar;
}

std::vector<int> Numbers(const Snapshot& s) {
  std::vector<int> n;
  for (int r = 3; r <= 15; ++r) n.push_back(NumberOnRow(s, r));
  return n;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> n;
  for (int i = from; i <= to; ++i) n.push_back(i);
  while (n.size() < 13) n.push_back(0);
  return n;
}

TEST(ListLine, LongTextsAreCutAndShownWholeInTheDetailArea) {
  Folder f;
  f.Dishes({MakeDish(7, "ほうれん草とベーコンのキッシュ", "ｲﾀﾘｱﾝ･ﾌﾚﾝﾁ･ｽﾍﾟｲﾝ料理", "ｸﾞﾗﾀﾝとｷｯｼｭの本 第二版", 12345, 5, 0,
                    {"ほうれん草", "ベーコン", "卵", "生クリーム", "", "チーズ"}, "", "焼き時間に注意"),
            MakeDish(8, "aほうれん草のおひたし", "", "", -3, 120, 9999, {}, "261220")});
  Result run = f.Script("<SNAP> <DOWN> <SNAP>");
  const Snapshot& s = run.snaps[0];
  // Name 20 of 30 bytes, genre 12 of 20, book 16 of 30, page by its last four digits,
  // calories 0 as blanks and 0, a dish never cooked with a blank date.
  EXPECT_EQ(s.Row(3), "    7. ほうれん草とベーコン ｲﾀﾘｱﾝ･ﾌﾚﾝﾁ･ｽ ｸﾞﾗﾀﾝとｷｯｼｭの本  2345   5    0");
  // A cut through a double-byte character leaves its lead byte, shown as a blank.
  EXPECT_EQ(s.Row(4), "    8. aほうれん草のおひた" + std::string(34, ' ') + "-3 120 9999 261220");
  EXPECT_EQ(s.Row(19), " 献立[ほうれん草とベーコンのキッシュ] ｼﾞｬﾝﾙ[ｲﾀﾘｱﾝ･ﾌﾚﾝﾁ･ｽﾍﾟｲﾝ料理] 最終[      ]");
  EXPECT_EQ(s.Row(20), " ﾌﾞｯｸ[ｸﾞﾗﾀﾝとｷｯｼｭの本 第二版        ] ﾍﾟｰｼﾞ[2345] 時間[  5] ｶﾛﾘｰ[   0]");
  EXPECT_EQ(s.Row(21), " 材料[ほうれん草          ] [ベーコン            ] [卵                  ]");
  EXPECT_EQ(s.Row(22), "     [生クリーム          ] [                    ] [チーズ              ]");
  EXPECT_EQ(s.Row(23), " 備考[焼き時間に注意                                                        ]");
  EXPECT_EQ(run.snaps[1].Row(19), " 献立[aほうれん草のおひたし         ] ｼﾞｬﾝﾙ[                    ] 最終[261220]");
}

// 味 and 本 begin with 0x96, the code of the bar graphic: a cut that keeps only that byte
// must not show a bar in the list.
TEST(ListLine, ACharacterCutByAColumnEndIsABlank) {
  Folder f;
  f.Dishes({MakeDish(1, "ﾁｰｽﾞ入りﾊﾝﾊﾞｰｸﾞ和風味", "", "ﾊﾝﾊﾞｰｸﾞの作り方本")});
  Result run = f.Script("<SNAP>");
  EXPECT_EQ(run.snaps[0].Row(3), "    1. ﾁｰｽﾞ入りﾊﾝﾊﾞｰｸﾞ和風" + std::string(15, ' ') + "ﾊﾝﾊﾞｰｸﾞの作り方" +
                                     std::string(5, ' ') + "0   0    0");
}

// Without a DISPLAY line the slots are those of MONO, whose message band is white: behind
// white text it is drawn blue, so the help line and every question can be read.
TEST(ListScreen, MessageLineReadableWithoutADisplayLine) {
  Folder f;
  f.WriteSjisLines("MIZORAN.CFG", {"ALARM = OFF"});
  f.Dishes({MakeDish(1, "肉じゃが")});
  Result run = f.Script("<SNAP> <DEL> <SNAP> <ESC>", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  std::string white_on_blue;
  for (int col = 1; col <= 80; ++col) white_on_blue += "wb";
  EXPECT_EQ(run.snaps[0].colours[23], white_on_blue) << "help line";
  EXPECT_EQ(run.snaps[1].Row(24), "                    削除してもいいですか. RET:はい ESC:いいえ");
  EXPECT_EQ(run.snaps[1].colours[23], white_on_blue) << "question";
  EXPECT_EQ(run.snaps[0].colours[16].substr(0, 2), "wm") << "the condition rows keep their band";
}

TEST(ListCursor, EmptyListIgnoresTheMoves) {
  Folder f;
  Result run = f.Script("<SNAP> <DOWN> <UP> <ROLLUP> <ROLLDOWN> <S-ROLLUP> <S-ROLLDOWN> <DEL> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].rows, run.snaps[1].rows);
  EXPECT_EQ(run.snaps[1].beeps(), 0);
}

TEST(ListCursor, FiveDishesStopAtTheLast) {
  Folder f;
  f.Dishes(Numbered(5));
  Result run = f.Script("<DOWN> <DOWN> <DOWN> <DOWN> <DOWN> <DOWN> <SNAP> <S-ROLLUP> <SNAP> <S-ROLLDOWN> <ROLLUP> <SNAP>",
                        {}, "2026-12-20 10:00:00", true);
  EXPECT_EQ(BarRow(run.snaps[0]), 7);
  EXPECT_EQ(run.snaps[0].Row(19).substr(0, 15), " 献立[料理5");
  EXPECT_EQ(BarRow(run.snaps[1]), 3);
  EXPECT_EQ(BarRow(run.snaps[2]), 7);
  EXPECT_EQ(Numbers(run.snaps[2]), Range(1, 5));
}

TEST(ListCursor, PagingThirtyDishes) {
  Folder f;
  f.Dishes(Numbered(30));
  Result run = f.Script(
      "<DOWN> <DOWN> <DOWN> <ROLLUP> <SNAP> <ROLLUP> <SNAP> <ROLLUP> <SNAP> <ROLLDOWN> <SNAP> "
      "<ROLLDOWN> <SNAP> <ROLLDOWN> <SNAP> <S-ROLLDOWN> <SNAP> <S-ROLLUP> <SNAP>",
      {}, "2026-12-20 10:00:00", true);
  struct Want {
    int first, bar_row;
  };
  const Want want[] = {{14, 6}, {18, 6}, {18, 6}, {5, 6}, {1, 6}, {1, 6}, {18, 15}, {1, 3}};
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(Numbers(run.snaps[i]), Range(want[i].first, std::min(30, want[i].first + 12))) << "snap " << i + 1;
    EXPECT_EQ(BarRow(run.snaps[i]), want[i].bar_row) << "snap " << i + 1;
  }
  EXPECT_EQ(run.snaps[0].Row(19).substr(0, 16), " 献立[料理17");
}

TEST(ListCursor, ScrollsByOneRowAtTheEdges) {
  Folder f;
  f.Dishes(Numbered(20));
  std::string keys;
  for (int i = 0; i < 13; ++i) keys += "<DOWN> ";
  keys += "<SNAP> ";
  for (int i = 0; i < 12; ++i) keys += "<UP> ";
  keys += "<SNAP> <UP> <SNAP> <UP> <SNAP>";
  Result run = f.Script(keys, {}, "2026-12-20 10:00:00", true);
  EXPECT_EQ(Numbers(run.snaps[0]), Range(2, 14));
  EXPECT_EQ(BarRow(run.snaps[0]), 15);
  EXPECT_EQ(run.snaps[0].colours[13].substr(0, 2), "wk");  // the old bar row lost its highlight
  EXPECT_EQ(BarRow(run.snaps[1]), 3);
  EXPECT_EQ(Numbers(run.snaps[1]), Range(2, 14));
  EXPECT_EQ(Numbers(run.snaps[2]), Range(1, 13));
  EXPECT_EQ(BarRow(run.snaps[2]), 3);
  EXPECT_EQ(run.snaps[2].Row(19).rfind(" 献立[料理1 ", 0), 0u);
  EXPECT_EQ(run.snaps[3].rows, run.snaps[2].rows);
}

TEST(DeleteDish, AsksAndEscKeepsEverything) {
  Folder f;
  f.Dishes(Numbered(3));
  Result run = f.Script("<DEL> <SNAP> <ESC> <SNAP>");
  EXPECT_EQ(run.snaps[0].Row(24), "                    削除してもいいですか. RET:はい ESC:いいえ");
  EXPECT_EQ(Numbers(run.snaps[1]), Range(1, 3));
}

TEST(DeleteDish, LeavesAGapInTheNumbersThatRenumberCloses) {
  Folder f;
  f.Dishes(Numbered(3));
  Result run = f.Script("<DOWN> <DEL> <RET> <SNAP> <CLR> <SNAP>", {}, "2026-12-20 10:00:00", true);
  EXPECT_EQ(Numbers(run.snaps[0]), (std::vector<int>{1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(BarRow(run.snaps[0]), 4);  // the dish after the deleted one takes its row
  EXPECT_NE(run.snaps[0].Row(16).find("[   2/   2]"), std::string::npos);
  EXPECT_EQ(Numbers(run.snaps[1]), Range(1, 2));
  EXPECT_EQ(run.snaps[1].Row(4).substr(0, 14), "    2. 料理3");
  EXPECT_EQ(BarRow(run.snaps[1]), 4);  // the cursor keeps its place
}

TEST(DeleteDish, LastEntryMovesTheCursorUpOrToTheLastPage) {
  Folder f;
  f.Dishes(Numbered(14));
  std::string keys;
  for (int i = 0; i < 13; ++i) keys += "<DOWN> ";  // page top 2, bar on row 15: dish 14
  keys += "<DEL> <RET> <SNAP> ";                  // a lower row: the bar moves up one row
  for (int i = 0; i < 11; ++i) keys += "<DEL> <RET> ";
  keys += "<SNAP> <DEL> <RET> <SNAP>";            // dish 2 alone on row 3, then deleted
  Result run = f.Script(keys, {}, "2026-12-20 10:00:00", true);
  EXPECT_EQ(Numbers(run.snaps[0]), Range(2, 13));
  EXPECT_EQ(BarRow(run.snaps[0]), 14);
  EXPECT_EQ(Numbers(run.snaps[1]), Range(2, 2));
  EXPECT_EQ(BarRow(run.snaps[1]), 3);
  EXPECT_EQ(Numbers(run.snaps[2]), Range(1, 1));
  EXPECT_EQ(BarRow(run.snaps[2]), 3);
  EXPECT_NE(run.snaps[2].Row(16).find("[   1/   1]"), std::string::npos);
}

TEST(DeleteDish, TheOnlyDishLeavesAnEmptyScreen) {
  Folder f;
  f.WriteSjisLines("MIZORAN.CFG", {"ALARM = ON"});
  f.Dishes({MakeDish(1, "肉じゃが", "和食", "本", 1, 2, 3, {"牛肉"}, "261201", "メモ")});
  Result run = f.Script("<DEL> <RET> <SNAP> <DOWN> <SNAP>");
  const Snapshot& s = run.snaps[0];
  for (int r = 3; r <= 15; ++r) EXPECT_EQ(s.Row(r), "") << r;
  EXPECT_EQ(s.Row(19), " 献立[                              ] ｼﾞｬﾝﾙ[                    ] 最終[      ]");
  EXPECT_NE(s.Row(16).find("[   0/   0]"), std::string::npos);
  EXPECT_EQ(s.beeps(), 1);
  EXPECT_EQ(run.snaps[1].rows, s.rows);
}

TEST(SortAndRenumber, OrdersByNameGenreBookAndPage) {
  Folder f;
  f.Dishes({MakeDish(50, "カレー", "洋食", "B", 3), MakeDish(40, "カレー", "洋食", "B", 1),
            MakeDish(30, "カレー", "洋食", "A", 9), MakeDish(20, "カレー", "和食", "Z", 1),
            MakeDish(10, "親子丼", "和食", "A", 1), MakeDish(60, "Curry", "", "", 0)});
  Result run = f.Script("<CLR> <SNAP>");
  const Snapshot& s = run.snaps[0];
  EXPECT_EQ(s.Row(3).substr(0, 12), "    1. Curry");
  // Shift-JIS byte order: カレー (0x83) before 親子丼 (0x90), 洋食 (0x97) before 和食 (0x98).
  EXPECT_EQ(s.Row(4), "    2. カレー               洋食         A                   9   0    0");
  EXPECT_EQ(s.Row(5), "    3. カレー               洋食         B                   1   0    0");
  EXPECT_EQ(s.Row(6), "    4. カレー               洋食         B                   3   0    0");
  EXPECT_EQ(s.Row(7), "    5. カレー               和食         Z                   1   0    0");
  EXPECT_EQ(s.Row(8).substr(0, 16), "    6. 親子丼");
}

TEST(SortAndRenumber, EmptyTableOnlyRedraws) {
  Folder f;
  Result run = f.Script("<SNAP> <CLR> <SNAP>");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.snaps.size(), 3u);
  EXPECT_NE(run.snaps[0].Row(16).find("[   0/   0]"), std::string::npos) << run.snaps[0].Row(16);
  EXPECT_EQ(run.snaps[0].rows, run.snaps[1].rows);
  EXPECT_EQ(run.snaps[1].beeps(), 0);
}

TEST(DishList, MoreDishesThanTheListHoldsStopAtTheLimit) {
  Folder f;
  std::vector<store::Dish> many;
  for (int i = 1; i <= 10000; ++i) many.push_back(MakeDish(i, "x" + std::to_string(i)));
  f.Dishes(many);
  // The keys after the notice's RET act, in script mode as in a terminal.
  Result run = f.Script("<SNAP> <RET> <DOWN> <SNAP>");
  EXPECT_NE(run.snaps[0].Row(25).find("[RET:確認] 表示できるのは 9999 件までです."), std::string::npos)
      << run.snaps[0].Row(25);
  ASSERT_EQ(run.snaps.size(), 3u);
  EXPECT_TRUE(run.snaps[1].header.starts_with("=== snap 2")) << run.snaps[1].header;
  EXPECT_TRUE(run.snaps[1].Row(19).starts_with(" 献立[x2 ")) << run.snaps[1].Row(19);
  // The counts whole, the file name as it was: 9999 of the 10000 dishes are listed.
  EXPECT_NE(run.snaps[1].Row(16).find("DataFile:MIZORAN.MIZ [9999/10000]"), std::string::npos) << run.snaps[1].Row(16);
}

}  // namespace
}  // namespace e2e
