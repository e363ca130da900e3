// The week's plan on days (F9): the window of today and the six days after it, each key of it,
// the calendar file it writes, and the plan kept with the marks of the list screen and F8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e.h"
#include "support/sqlite_shell.h"

namespace e2e {
namespace {

using Strings = std::vector<std::string>;
constexpr int kFirstDayRow = 5;

// Cooked 1 (和食) 261101, 2 (洋食) 261001, 3 (中華) 260901, 5 (洋食) 261201, 6 (和食) 260801;
// 4 (和食) never: the ご無沙汰 order is 6, 3, 2, 1, 5, 4. The clock stands at 2026-12-20 (日).
std::vector<store::Dish> Dishes() {
  return {MakeDish(1, "肉じゃが", "和食", "家庭料理の本", 12, 0, 0, {"じゃがいも", "牛肉"}, "261101"),
          MakeDish(2, "オムライス", "洋食", "", 0, 0, 0, {"卵", "玉ねぎ"}, "261001"),
          MakeDish(3, "麻婆豆腐", "中華", "", 0, 0, 0, {"豆腐"}, "260901"),
          MakeDish(4, "筑前煮", "和食", "", 0, 0, 0, {"鶏肉"}),
          MakeDish(5, "カレー", "洋食", "", 0, 0, 0, {"玉ねぎ", "牛肉"}, "261201"),
          MakeDish(6, "鯖の味噌煮", "和食", "", 0, 0, 0, {"さば"}, "260801")};
}

void Ledger(Folder& f, const std::string& plan_sql = "", const std::vector<store::Dish>& more = {}) {
  f.WriteSjisLines("MIZORAN.JAN", {"和食", "洋食", "中華"});
  std::vector<store::Dish> dishes = Dishes();
  dishes.insert(dishes.end(), more.begin(), more.end());
  f.Dishes(dishes);
  if (!plan_sql.empty()) testing_support::RunSql(f.dir().File("MIZORAN.MIZ"), plan_sql);
}

Strings Plan(Folder& f) {
  return testing_support::Rows(f.dir().File("MIZORAN.MIZ"), "SELECT DAY, NUMBER FROM PLAN ORDER BY 1, 2");
}
Strings Marked(Folder& f) {
  return testing_support::Rows(f.dir().File("MIZORAN.MIZ"), "SELECT NUMBER FROM MARKED ORDER BY 1");
}

// The text between the window's sides on a row, without the trailing blanks: of the week's
// window (sides 1 and 2 counted from the left), or of a pick list over it (sides 2 and 3).
std::string Inside(const Snapshot& s, int r, int side = 1) {
  const std::string row = s.Row(r);
  const std::string bar = "█";
  size_t first = std::string::npos;
  for (int k = 0; k < side; ++k) {
    first = row.find(bar, first == std::string::npos ? 0 : first + bar.size());
    if (first == std::string::npos) return "<no frame>";
  }
  size_t last = side == 1 ? row.rfind(bar) : row.find(bar, first + bar.size());
  if (last == std::string::npos || last == first) return "<no frame>";
  std::string inside = row.substr(first + bar.size(), last - first - bar.size());
  inside.erase(inside.find_last_not_of(' ') + 1);
  return inside;
}
std::string Picked(const Snapshot& s, int r) { return Inside(s, r, 2); }

// The seven day rows of the week's window.
Strings Days(const Snapshot& s) {
  Strings out;
  for (int r = kFirstDayRow; r < kFirstDayRow + 7; ++r) out.push_back(Inside(s, r));
  return out;
}

// The day row (0 today .. 6) under the bar: its cells are black on yellow.
int BarDay(const Snapshot& s) {
  for (int d = 0; d < 7; ++d)
    if (s.colours.at(static_cast<size_t>(kFirstDayRow + d - 1)).substr(2 * 9, 2) == "ky") return d;
  return -1;
}

bool Holds(const std::string& row, const std::string& part) { return row.find(part) != std::string::npos; }

TEST(WeekPlan, SevenDaysFromTodayBarOnTodayPastDaysDroppedEscLeavesTheScreen) {
  Folder f;
  // Long names: a day of three is cut at the window's edge, between two characters.
  Ledger(f,
         "INSERT INTO MARKED VALUES (1), (2), (3), (4), (5), (7), (8), (9);"
         "INSERT INTO PLAN VALUES ('2026-12-19', 4), ('2026-12-20', 1), ('2026-12-22', 5), ('2026-12-22', 2),"
         "('2026-12-22', 3), ('2026-12-27', 6), ('2026-12-26', 9), ('2026-12-26', 8), ('2026-12-26', 7);",
         {MakeDish(7, "鶏肉と季節野菜の黒酢あんかけ丼"), MakeDish(8, "豚バラ大根の甘辛煮込み柚子胡椒"),
          MakeDish(9, "ほうれん草と卵の中華風スープ")});
  Result run = f.Script("<SNAP> <F9> <SNAP> <ESC> <SNAP>", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  const Snapshot& week = run.snaps[1];
  EXPECT_TRUE(Holds(week.Row(4), "[献立表]")) << week.Row(4);
  EXPECT_TRUE(Holds(week.Row(4), "12/20(日)～12/26(土) ")) << week.Row(4);
  EXPECT_EQ(Days(week), (Strings{" 12/20(日) 肉じゃが", " 12/21(月)", " 12/22(火) オムライス・麻婆豆腐・カレー",
                                 " 12/23(水)", " 12/24(木)", " 12/25(金)", " 12/26(土) 鶏肉と季節野菜の黒酢あんかけ丼・豚バラ大根の甘辛煮込み柚子"}));
  EXPECT_EQ(BarDay(week), 0);
  EXPECT_TRUE(Holds(week.Row(24), "F6:調理済み")) << week.Row(24);
  // The 19th is gone from the plan, its dish still marked; the 27th is after the week.
  EXPECT_EQ(Plan(f), (Strings{"2026-12-20|1", "2026-12-22|2", "2026-12-22|3", "2026-12-22|5", "2026-12-26|7",
                              "2026-12-26|8", "2026-12-26|9", "2026-12-27|6"}));
  EXPECT_EQ(Marked(f), (Strings{"1", "2", "3", "4", "5", "7", "8", "9"}));
  EXPECT_EQ(run.snaps[2].rows, run.snaps[0].rows);
  EXPECT_EQ(run.snaps[2].colours, run.snaps[0].colours);
}

TEST(WeekPlan, SpacePutsAMarkedDishOnTheDayThoseOnNoDayOfferedFirstInTheListsOrder) {
  Folder f;
  Ledger(f, "INSERT INTO MARKED VALUES (1), (2), (3), (5); INSERT INTO PLAN VALUES ('2026-12-21', 2);");
  // In the ご無沙汰 order (F5): 3, 1, 5 on no day, then 2 (on the 21st).
  Result run = f.Script("<F5> <F9> <DOWN> <DOWN> <SPACE> <SNAP> <DOWN> <DOWN> <DOWN> <RET> <SNAP>"
                        " <UP> <SPACE> <RET> <SNAP>",
                        {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  const Snapshot& pick = run.snaps[0];
  EXPECT_TRUE(Holds(pick.Row(6), "[献立を選ぶ] 12/22(火)")) << pick.Row(6);
  const Strings offered = {Picked(pick, 7), Picked(pick, 8), Picked(pick, 9), Picked(pick, 10)};
  EXPECT_EQ(offered, (Strings{" 麻婆豆腐", " 肉じゃが", " カレー", " オムライス                     12/21(月)"}));
  // オムライス moved from the 21st to the 22nd; the bar stayed on the 22nd.
  EXPECT_EQ(Days(run.snaps[1])[1], " 12/21(月)");
  EXPECT_EQ(Days(run.snaps[1])[2], " 12/22(火) オムライス");
  EXPECT_EQ(BarDay(run.snaps[1]), 2);
  // On the 21st, 麻婆豆腐 (the first offered) joins no other day.
  EXPECT_EQ(Days(run.snaps[2])[1], " 12/21(月) 麻婆豆腐");
  EXPECT_EQ(BarDay(run.snaps[2]), 1);
  EXPECT_EQ(Plan(f), (Strings{"2026-12-21|3", "2026-12-22|2"}));
  EXPECT_EQ(Marked(f), (Strings{"1", "2", "3", "5"}));
}

TEST(WeekPlan, SpaceWithNoMarkedDishOnlySaysSo) {
  Folder f;
  Ledger(f);
  Result run = f.Script("<F9> <SPACE> <SNAP> <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Holds(run.snaps[0].Row(24), "[RET:確認] 印のついた献立がありません.")) << run.snaps[0].Row(24);
  EXPECT_TRUE(Holds(run.snaps[1].Row(4), "[献立表]"));
  EXPECT_TRUE(Plan(f).empty());
}

TEST(WeekPlan, DelTakesADishOffItsDayAfterTheQuestionAndItStaysMarked) {
  Folder f;
  Ledger(f,
         "INSERT INTO MARKED VALUES (1), (2), (3);"
         "INSERT INTO PLAN VALUES ('2026-12-20', 1), ('2026-12-21', 2), ('2026-12-21', 3);");
  Result run = f.Script("<F9> <DEL> <SNAP> <ESC> <SNAP> <DEL> <RET> <SNAP> <DOWN> <DEL> <SNAP> <DOWN> <RET> <SNAP>"
                        " <RET> <SNAP> <DOWN> <DEL> <SNAP>",
                        {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Holds(run.snaps[0].Row(24), "この日の献立を外してもいいですか.")) << run.snaps[0].Row(24);
  EXPECT_EQ(Days(run.snaps[1])[0], " 12/20(日) 肉じゃが");  // ESC: kept
  EXPECT_EQ(Days(run.snaps[2])[0], " 12/20(日)");
  EXPECT_EQ(BarDay(run.snaps[2]), 0);
  // A day of two: which one first, then the question.
  const Snapshot& pick = run.snaps[3];
  EXPECT_TRUE(Holds(pick.Row(6), "[外す献立] 12/21(月)")) << pick.Row(6);
  EXPECT_EQ((Strings{Picked(pick, 7), Picked(pick, 8)}), (Strings{" オムライス", " 麻婆豆腐"}));
  EXPECT_TRUE(Holds(run.snaps[4].Row(24), "この日の献立を外してもいいですか."));
  EXPECT_EQ(Days(run.snaps[5])[1], " 12/21(月) オムライス");
  EXPECT_EQ(BarDay(run.snaps[5]), 1);
  // DEL on an empty day does nothing.
  EXPECT_EQ(Days(run.snaps[6]), Days(run.snaps[5]));
  EXPECT_EQ(BarDay(run.snaps[6]), 2);
  EXPECT_EQ(Plan(f), Strings{"2026-12-21|2"});
  EXPECT_EQ(Marked(f), (Strings{"1", "2", "3"}));
}

TEST(WeekPlan, InsFillsTheEmptyDaysLongestAgoFirstNoGenreTwiceInARow) {
  Folder f;
  Ledger(f, "INSERT INTO MARKED VALUES (5); INSERT INTO PLAN VALUES ('2026-12-22', 5);");
  // Unmarked in the ご無沙汰 order: 6 和食, 3 中華, 2 洋食, 1 和食, 4 和食; the 22nd holds 5 (洋食).
  Result run = f.Script("<F9> <DOWN> <DOWN> <DOWN> <INS> <SNAP> <INS> <SNAP> <DOWN> <SNAP> <INS> <ESC> <SNAP>", {},
                        "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Days(run.snaps[0]), (Strings{" 12/20(日) 鯖の味噌煮", " 12/21(月) 麻婆豆腐", " 12/22(火) カレー",
                                         " 12/23(水) 肉じゃが", " 12/24(木) オムライス", " 12/25(金) 筑前煮",
                                         " 12/26(土)"}));
  EXPECT_EQ(BarDay(run.snaps[0]), 3);
  EXPECT_EQ(Marked(f), (Strings{"1", "2", "3", "4", "5", "6"}));
  // Nothing left to suggest: row 24 says so until the next key, which then moves the bar.
  EXPECT_TRUE(Holds(run.snaps[1].Row(24), "提案できる献立がありません.")) << run.snaps[1].Row(24);
  EXPECT_FALSE(Holds(run.snaps[2].Row(24), "提案できる")) << run.snaps[2].Row(24);
  EXPECT_EQ(BarDay(run.snaps[2]), 4);
  // ESC after the notice closes the window.
  EXPECT_FALSE(Holds(run.snaps[3].Row(4), "[献立表]")) << run.snaps[3].Row(4);
  EXPECT_EQ(Plan(f).size(), 6u);
}

TEST(WeekPlan, InsSuggestsFromTheDishesTheConditionsShow) {
  Folder f;
  Ledger(f);
  // Only 和食: 6, then 1 and 4 cannot follow a 和食 day; the 22nd follows an empty one. The
  // marked-only condition (M) is looked past: with it, no unmarked dish would be left.
  Result run = f.Script("\"J\" \"A\" \"M\" <F9> <INS> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Days(run.snaps[0]), (Strings{" 12/20(日) 鯖の味噌煮", " 12/21(月)", " 12/22(火) 肉じゃが", " 12/23(水)",
                                         " 12/24(木) 筑前煮", " 12/25(金)", " 12/26(土)"}));
}

TEST(WeekPlan, F6OnTodaysRowRecordsEachOfItsDishesCookedToday) {
  Folder f;
  Ledger(f,
         "INSERT INTO MARKED VALUES (1), (2), (6);"
         "INSERT INTO PLAN VALUES ('2026-12-20', 1), ('2026-12-20', 6), ('2026-12-21', 2);");
  // F6 on the 21st does nothing; on today's row it asks, ESC keeps, RET records.
  Result run = f.Script("<F9> <DOWN> <F6> <SNAP> <UP> <F6> <SNAP> <ESC> <F6> <RET> <SNAP> <ESC> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(Holds(run.snaps[0].Row(24), "調理済みにしても")) << run.snaps[0].Row(24);
  EXPECT_TRUE(Holds(run.snaps[1].Row(24), "今日の献立を調理済みにしてもいいですか.")) << run.snaps[1].Row(24);
  EXPECT_EQ(Days(run.snaps[2])[0], " 12/20(日)");
  EXPECT_EQ(Days(run.snaps[2])[1], " 12/21(月) オムライス");
  const std::string db = f.dir().File("MIZORAN.MIZ");
  EXPECT_EQ(testing_support::Rows(db, "SELECT NUMBER, CAST(HIZUKE AS TEXT) FROM MN WHERE NUMBER IN (1, 2, 6) ORDER BY 1"),
            (Strings{"1|261220", "2|261001", "6|261220"}));
  EXPECT_EQ(testing_support::Rows(db, "SELECT NUMBER FROM COOKED WHERE DAY = '2026-12-20' ORDER BY 1"),
            (Strings{"1", "6"}));
  EXPECT_EQ(Marked(f), Strings{"2"});
  EXPECT_EQ(Plan(f), Strings{"2026-12-21|2"});
  // Back on the list, the marks and the dates are the new ones.
  EXPECT_TRUE(Holds(run.snaps[3].Row(3), "1. 肉じゃが")) << run.snaps[3].Row(3);
  EXPECT_TRUE(Holds(run.snaps[3].Row(3), "261220")) << run.snaps[3].Row(3);
  EXPECT_TRUE(Holds(run.snaps[3].Row(4), "2* オムライス")) << run.snaps[3].Row(4);
}

TEST(WeekPlan, RetWritesTheCalendarThroughTheExportsPromptAndQuestions) {
  Folder f;
  Ledger(f,
         "INSERT INTO MARKED VALUES (1), (2), (3);"
         "INSERT INTO PLAN VALUES ('2026-12-20', 1), ('2026-12-20', 3), ('2026-12-23', 2);");
  Result run = f.Script("<F9> <DOWN> <RET> <SNAP> <RET> <SNAP> <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Holds(run.snaps[0].Row(10), "█ KONDATE.ICS ")) << run.snaps[0].Row(10);
  EXPECT_TRUE(Holds(run.snaps[0].Row(24), "出力するファイル名を入力してください."));
  EXPECT_TRUE(Holds(run.snaps[1].Row(24), "[RET:確認] KONDATE.ICS に書き出しました(2 日).")) << run.snaps[1].Row(24);
  EXPECT_TRUE(Holds(run.snaps[2].Row(4), "[献立表]"));
  const std::string ics = f.dir().Read("KONDATE.ICS");
  EXPECT_TRUE(ics.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n")) << ics;
  for (const char* part : {"DTSTART;VALUE=DATE:20261220\r\n", "SUMMARY:肉じゃが\r\n", "SUMMARY:麻婆豆腐\r\n",
                           "DTSTART;VALUE=DATE:20261223\r\n", "SUMMARY:オムライス\r\n", "DTSTAMP:"})
    EXPECT_TRUE(Holds(ics, part)) << part;

  // Again over it: only after the question, ESC there asks for the name again; the ledger's
  // own database is refused.
  run = f.Script("<F9> <RET> <RET> <SNAP> <ESC> <SNAP> <CLR> \"MIZORAN.MIZ\" <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Holds(run.snaps[0].Row(24), "上書きしてもいいですか.")) << run.snaps[0].Row(24);
  EXPECT_TRUE(Holds(run.snaps[1].Row(10), "█ KONDATE.ICS ")) << run.snaps[1].Row(10);
  EXPECT_TRUE(Holds(run.snaps[2].Row(24), "MIZORAN.MIZ は使用中の献立データファイルです.")) << run.snaps[2].Row(24);
}

TEST(WeekPlan, UnmarkingCookingOnTheListOrClearingTheMarksInF8TakesDishesOffTheirDays) {
  Folder f;
  Ledger(f,
         "INSERT INTO MARKED VALUES (1), (2), (3);"
         "INSERT INTO PLAN VALUES ('2026-12-20', 1), ('2026-12-21', 2), ('2026-12-22', 3);");
  ASSERT_EQ(f.Script("<SPACE>").status, 0);
  EXPECT_EQ(Plan(f), (Strings{"2026-12-21|2", "2026-12-22|3"}));
  EXPECT_EQ(Marked(f), (Strings{"2", "3"}));
  ASSERT_EQ(f.Script("<DOWN> <F6> <RET>").status, 0);
  EXPECT_EQ(Plan(f), Strings{"2026-12-22|3"});
  EXPECT_EQ(Marked(f), Strings{"3"});
  ASSERT_EQ(f.Script("<F8> <DEL> <RET>").status, 0);
  EXPECT_TRUE(Plan(f).empty());
  EXPECT_TRUE(Marked(f).empty());
}

TEST(WeekPlan, ShoppingFileListsTheDishesOnDaysFirstInDayOrder) {
  Folder f;
  Ledger(f,
         "INSERT INTO MARKED VALUES (1), (2), (3), (5), (6);"
         "INSERT INTO PLAN VALUES ('2026-12-19', 6), ('2026-12-24', 1), ('2026-12-21', 5), ('2026-12-21', 2);");
  Result run = f.Script("<F8> <RET> <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string file = f.dir().Read("KAIMONO.TXT");
  EXPECT_TRUE(file.starts_with("買い物 2026-12-20\n\n12/21(月) オムライス\n12/21(月) カレー\n12/24(木) 肉じゃが\n"
                               "麻婆豆腐\n鯖の味噌煮\n\n"))
      << file;
}

}  // namespace
}  // namespace e2e
