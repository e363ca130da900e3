// F8's shopping list of the marked dishes: the window over the list screen, the shop's order
// arranged in it and kept for every later list, staples left off, what is at home crossed out,
// and the file written for the phone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e.h"
#include "support/sqlite_shell.h"
#include "text/sjis.h"

namespace e2e {
namespace {

using Texts = std::vector<std::string>;

bool Holds(const std::string& row, const std::string& part) { return row.find(part) != std::string::npos; }

// Shelf order of the ingredient list 玉ねぎ, にんじん, 牛肉; 和食 and 洋食 dishes sharing 玉ねぎ and 塩.
void Kitchen(Folder& f) {
  f.WriteSjisLines("MIZORAN.JAN", {"和食", "洋食"});
  f.WriteSjisLines("MIZORAN.ZAI", {"玉ねぎ", "にんじん", "牛肉"});
  f.Dishes({MakeDish(1, "肉じゃが", "和食", "", 0, 0, 0, {"じゃがいも", "牛肉", "玉ねぎ", "塩"}),
            MakeDish(2, "オムライス", "洋食", "", 0, 0, 0, {"玉ねぎ", "", "卵", "ケチャップ", "塩"}),
            MakeDish(5, "筑前煮", "和食", "", 0, 0, 0, {"にんじん", "鶏肉"})});
}

// The window's list rows (from row 5) as far as the frame's foot, each without the sides.
Texts WindowRows(const Snapshot& s) {
  Texts rows;
  for (int r = 5; r <= 25 && !Holds(s.Row(r), "ESC:ｸﾛｰｽﾞ"); ++r) {
    const std::string row = s.Row(r);
    const size_t left = row.find("█ ") + std::string("█ ").size();
    std::string inside = row.substr(left, row.find("█", left) - left);
    while (!inside.empty() && inside.back() == ' ') inside.pop_back();
    rows.push_back(inside);
  }
  return rows;
}

Texts Shelf(Folder& f) {
  Texts rows = testing_support::Rows(f.dir().File("MIZORAN.MIZ"), "SELECT ZAIRYOU FROM SHELF ORDER BY PLACE");
  for (std::string& r : rows) r = text::sjis::ToUtf8(r);
  return rows;
}

Texts Staples(Folder& f) {
  Texts rows = testing_support::Rows(f.dir().File("MIZORAN.MIZ"), "SELECT ZAIRYOU FROM STAPLE ORDER BY ZAIRYOU");
  for (std::string& r : rows) r = text::sjis::ToUtf8(r);
  return rows;
}

// The whole screen, so a row of the list left standing inside the window, a frame one column
// off or a help line cut short shows.
TEST(ShoppingList, TheWindowOverTheListScreen) {
  Folder f;
  Kitchen(f);
  Result run = f.Script("<SPACE> <SPACE> \"J\" \"A\" <F8> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  const Texts want = {
      " [menu]  F1:献立  F2:表示  F3:保守  F4:補助",
      "  Num.         献立            ｼﾞｬﾝﾙ          ﾌﾞｯｸ        Page Tim ｶﾛﾘｰ  最終",
      "    1* 肉じゃが             和食                             0   0    0",
      "    5. 筑前煮           [買い物]                       2品   0   0    0",
      "                       █ 玉ねぎ ×2                       █",
      "                       █ 牛肉                             █",
      "                       █ じゃがいも                       █",
      "                       █ 塩 ×2                           █",
      "                       █ 卵                               █",
      "                       █ ケチャップ                       █",
      "                                                 ESC:ｸﾛｰｽﾞ",
      "", "", "", "",
      "                   [Date:2026-12-20 10:00:00]  DataFile:MIZORAN.MIZ [   2/   3]",
      " [表示条件] 献立[                              ] ｼﾞｬﾝﾙ[和食                ]",
      "            ﾌﾞｯｸ[                              ]  材料[                    ]",
      " 献立[肉じゃが                      ] ｼﾞｬﾝﾙ[和食                ] 最終[      ]",
      " ﾌﾞｯｸ[                              ] ﾍﾟｰｼﾞ[   0] 時間[  0] ｶﾛﾘｰ[   0]",
      " 材料[じゃがいも          ] [牛肉                ] [玉ねぎ              ]",
      "     [塩                  ] [                    ] [                    ]",
      " 備考[                                                                      ]",
      "           RET:出力 DEL:印解除 INS:常備 SPC:済 S+↑↓:移動 ESC:閉じる",
      "                        『晩餐帳簿』 v1.00  for PC-9801",
  };
  const Snapshot& s = run.snaps[0];
  ASSERT_EQ(s.rows.size(), 25u);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.Row(r), want[static_cast<size_t>(r - 1)]) << "row " << r;
}

// As a new user would: the window arranged in the shop's order, 塩 a staple, the 玉ねぎ at home
// crossed out, the list written; next week's list keeps the order and leaves 塩 off.
TEST(ShoppingList, TheShopsOrderStaplesAndWhatIsAtHome) {
  Folder f;
  Kitchen(f);
  // ケチャップ two places up from the last row; 玉ねぎ one down from the first; 玉ねぎ crossed
  // out, 塩 a staple (Space on it then does nothing). The bar goes with the row it moves, so
  // the second S-UP and the Space act on the row just moved.
  Result run = f.Script(
      "<SPACE> <SPACE> <F8> <S-ROLLDOWN> <S-UP> <S-UP> <SNAP> <S-ROLLUP> <S-DOWN> <SNAP> <SPACE> <SNAP>"
      " <DOWN> <DOWN> <DOWN> <INS> <SPACE> <SNAP> <RET> <RET> <SNAP> <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.snaps.size(), 7u);
  EXPECT_EQ(WindowRows(run.snaps[0]), (Texts{"玉ねぎ ×2", "牛肉", "じゃがいも", "ケチャップ", "塩 ×2", "卵"}));
  EXPECT_EQ(WindowRows(run.snaps[1]), (Texts{"牛肉", "玉ねぎ ×2", "じゃがいも", "ケチャップ", "塩 ×2", "卵"}));
  EXPECT_EQ(WindowRows(run.snaps[2])[1], "玉ねぎ ×2 済");
  EXPECT_EQ(WindowRows(run.snaps[3]),
            (Texts{"牛肉", "玉ねぎ ×2 済", "じゃがいも", "ケチャップ", "塩 ×2 常備", "卵"}));
  // Written: how many ingredients went into the file, then the window is gone.
  EXPECT_EQ(run.snaps[4].Row(24), "                [RET:確認] KAIMONO.TXT に書き出しました(材料 4).");
  EXPECT_FALSE(Holds(run.snaps[5].Row(4), "買い物")) << run.snaps[5].Row(4);
  EXPECT_EQ(f.dir().Read("KAIMONO.TXT"),
            "買い物 2026-12-20\n\n肉じゃが\nオムライス\n\n牛肉\nじゃがいも\nケチャップ\n卵\n");
  EXPECT_EQ(Shelf(f), (Texts{"牛肉", "玉ねぎ", "じゃがいも", "ケチャップ", "塩", "卵"}));
  EXPECT_EQ(Staples(f), Texts{"塩"});

  // Next week 筑前煮 too: the stored order first, then the ingredient list's にんじん, then 鶏肉;
  // 塩 is a staple still, the 玉ねぎ crossed out last week is not.
  run = f.Script("<DOWN> <DOWN> <SPACE> <F8> <SNAP> <RET> <RET> <RET> <RET>", {}, "2026-12-27 10:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(WindowRows(run.snaps[0]),
            (Texts{"牛肉", "玉ねぎ ×2", "じゃがいも", "ケチャップ", "塩 ×2 常備", "卵", "にんじん", "鶏肉"}));
  EXPECT_EQ(f.dir().Read("KAIMONO.TXT"),
            "買い物 2026-12-27\n\n肉じゃが\nオムライス\n筑前煮\n\n牛肉\n玉ねぎ ×2\nじゃがいも\nケチャップ\n卵\nにんじん\n鶏肉\n");
}

// Rows without a place take one after the placed row above them at the first move; a later
// list of other dishes moves its own rows and leaves the others where they stand.
TEST(ShoppingList, UnplacedRowsFollowThePlacedAndOthersKeepTheirPlaces) {
  Folder f;
  Kitchen(f);
  const std::string db = f.dir().File("MIZORAN.MIZ");
  // 肉じゃが alone: 玉ねぎ one place down.
  testing_support::RunSql(db, "INSERT INTO MARKED VALUES (1)");
  ASSERT_EQ(f.Script("<F8> <S-DOWN> <ESC>").status, 0);
  EXPECT_EQ(Shelf(f), (Texts{"牛肉", "玉ねぎ", "じゃがいも", "塩"}));
  // 筑前煮 too: its にんじん and 鶏肉 come after the stored four; 鶏肉 one place up.
  testing_support::RunSql(db, "INSERT INTO MARKED VALUES (5)");
  Result run = f.Script("<F8> <S-ROLLDOWN> <S-UP> <SNAP> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(WindowRows(run.snaps[0]), (Texts{"牛肉", "玉ねぎ", "じゃがいも", "塩", "鶏肉", "にんじん"}));
  EXPECT_EQ(Shelf(f), (Texts{"牛肉", "玉ねぎ", "じゃがいも", "塩", "鶏肉", "にんじん"}));

  // オムライス alone: 卵 and ケチャップ are placed after 塩, the placed row above them, so
  // before 鶏肉 and にんじん, which this window does not show and which keep their order.
  testing_support::RunSql(db, "DELETE FROM MARKED; INSERT INTO MARKED VALUES (2)");
  run = f.Script("<F8> <SNAP> <S-ROLLDOWN> <S-UP> <SNAP> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(WindowRows(run.snaps[0]), (Texts{"玉ねぎ", "塩", "卵", "ケチャップ"}));
  EXPECT_EQ(WindowRows(run.snaps[1]), (Texts{"玉ねぎ", "塩", "ケチャップ", "卵"}));
  EXPECT_EQ(Shelf(f), (Texts{"牛肉", "玉ねぎ", "じゃがいも", "塩", "ケチャップ", "卵", "鶏肉", "にんじん"}));
  // The ends of the window: no move up from the first row nor down from the last.
  run = f.Script("<F8> <S-UP> <S-ROLLDOWN> <S-DOWN> <SNAP> <ESC>");
  EXPECT_EQ(WindowRows(run.snaps[0]), (Texts{"玉ねぎ", "塩", "ケチャップ", "卵"}));
  // The ingredient list's file is not touched.
  EXPECT_EQ(f.dir().Read("MIZORAN.ZAI"), Sjis("玉ねぎ\r\nにんじん\r\n牛肉\r\n"));
}

// INS and Space each undo themselves; the bar stays on its row, so the next key acts there.
TEST(ShoppingList, InsAndSpaceUndoThemselvesAndCrossingOutIsForThisListOnly) {
  Folder f;
  Kitchen(f);
  Result run = f.Script(
      "<SPACE> <F8> <INS> <SNAP> <INS> <SPACE> <SNAP> <DOWN> <SPACE> <SPACE> <INS> <SNAP> <ESC>"
      " <F8> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(WindowRows(run.snaps[0])[0], "玉ねぎ 常備");
  EXPECT_EQ(WindowRows(run.snaps[1])[0], "玉ねぎ 済");
  EXPECT_EQ(WindowRows(run.snaps[2]), (Texts{"玉ねぎ 済", "牛肉 常備", "じゃがいも", "塩"}));
  EXPECT_EQ(Staples(f), Texts{"牛肉"});
  // Opened again: the staple stays, the crossing out is forgotten.
  EXPECT_EQ(WindowRows(run.snaps[3]), (Texts{"玉ねぎ", "牛肉 常備", "じゃがいも", "塩"}));
}

TEST(ShoppingList, AnExistingFileOnlyAfterTheQuestionAndAFailedWriteAsksAgain) {
  Folder f;
  Kitchen(f);
  f.dir().Write("KAIMONO.TXT", "old");
  // Over an existing file only after the question; ESC there asks for the name again.
  Result run = f.Script("<SPACE> <F8> <RET> <RET> <SNAP> <ESC> <SNAP> <ESC> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Holds(run.snaps[0].Row(24), "上書きしてもいいですか.")) << run.snaps[0].Row(24);
  EXPECT_TRUE(Holds(run.snaps[1].Row(10), "█ KAIMONO.TXT ")) << run.snaps[1].Row(10);
  EXPECT_EQ(f.dir().Read("KAIMONO.TXT"), "old");

  // A folder that is not there: the reason, then the prompt again with the name typed; a long
  // name is shortened in the message with its count kept whole.
  const std::string long_name = "the_shopping_list_for_the_whole_family_this_week.txt";
  run = f.Script("<F8> <RET> <CLR> \"nowhere/list.txt\" <RET> <SNAP> <RET> <SNAP> <CLR> \"" + long_name +
                 "\" <RET> <SNAP> <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Holds(run.snaps[0].Row(24), "[RET:確認] nowhere/")) << run.snaps[0].Row(24);
  EXPECT_TRUE(Holds(run.snaps[1].Row(10), "█ nowhere/list ")) << run.snaps[1].Row(10);
  EXPECT_TRUE(Holds(run.snaps[1].Row(24), "出力するファイル名を入力してください.")) << run.snaps[1].Row(24);
  EXPECT_EQ(run.snaps[2].Row(24),
            "[RET:確認] the_shopping_list_for_the_whole_family_th… に書き出しました(材料 4).");
}

TEST(ShoppingList, NoMarkedDishOnlySaysSo) {
  Folder f;
  Kitchen(f);
  Result run = f.Script("<F8> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Holds(run.snaps[0].Row(24), "[RET:確認] 印のついた献立がありません.")) << run.snaps[0].Row(24);
}

TEST(ShoppingList, DelAsksThenTakesEveryMarkOff) {
  Folder f;
  Kitchen(f);
  Result run = f.Script("<SPACE> <DOWN> <SPACE> <F8> <DEL> <SNAP> <ESC> <SNAP> <DEL> <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Holds(run.snaps[0].Row(24), "印をすべて外してもいいですか.")) << run.snaps[0].Row(24);
  // ESC keeps the marks and the window.
  EXPECT_TRUE(Holds(run.snaps[1].Row(4), "[買い物]")) << run.snaps[1].Row(4);
  const Snapshot& cleared = run.snaps[2];
  EXPECT_EQ(cleared.Row(3).rfind("    1. 肉じゃが ", 0), 0u) << cleared.Row(3);
  EXPECT_EQ(cleared.Row(5).rfind("    5. 筑前煮 ", 0), 0u) << cleared.Row(5);
  EXPECT_FALSE(Holds(cleared.Row(4), "買い物"));
  EXPECT_TRUE(testing_support::Rows(f.dir().File("MIZORAN.MIZ"), "SELECT * FROM MARKED").empty());
}

TEST(ShoppingList, EscLeavesTheScreenAsItWas) {
  Folder f;
  Kitchen(f);
  Result run = f.Script("<SPACE> <SNAP> <F8> <DOWN> <SPACE> <ESC> <SNAP>", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[1].rows, run.snaps[0].rows);
  EXPECT_EQ(run.snaps[1].colours, run.snaps[0].colours);
  EXPECT_TRUE(Holds(run.snaps[1].header, " hidden ")) << run.snaps[1].header;
}

}  // namespace
}  // namespace e2e
