// The week's plan on the list screen: Space marks dishes, which follow them through sort,
// renumber and delete, and cooked today takes the mark off. (F8's shopping list: shopping_test.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e.h"
#include "support/sqlite_shell.h"

namespace e2e {
namespace {

// The marked numbers as the database holds them.
std::vector<std::string> MarksIn(Folder& f) {
  return testing_support::Rows(f.dir().File("MIZORAN.MIZ"), "SELECT NUMBER FROM MARKED ORDER BY NUMBER");
}
using Numbers = std::vector<std::string>;

// The name shown in the detail area: the dish under the cursor.
std::string CurrentName(const Snapshot& s) {
  const std::string row = s.Row(19);
  return row.substr(0, row.find(' ', 2));
}

// The start of a list row, up to the end of the dish's name.
std::string Listed(const Snapshot& s, int row) {
  const std::string text = s.Row(row);
  return text.substr(0, text.find(' ', 8));
}

std::vector<store::Dish> Three() {
  return {MakeDish(1, "肉じゃが", "和食"), MakeDish(2, "オムライス", "洋食"), MakeDish(5, "筑前煮", "和食")};
}

TEST(WeekMarks, SpaceMarksAndMovesDownUnmarksAndStaysOnTheLastDish) {
  Folder f;
  f.Dishes(Three());
  Result run = f.Script("<SNAP> <SPACE> <SNAP> <DOWN> <SPACE> <SNAP> <SPACE> <SNAP> <SPACE> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  const Snapshot &before = run.snaps[0], &one = run.snaps[1], &last = run.snaps[2], &unmarked = run.snaps[3],
                 &again = run.snaps[4];

  // Only column 6 of the marked dish's row changes; the cursor went on to the next dish.
  std::string want = before.rows[2];
  want[5] = '*';
  EXPECT_EQ(one.rows[2], want);
  for (int r = 4; r <= 25; ++r) {
    const bool detail = r >= 19 && r <= 23;  // the next dish is shown there
    if (!detail) {
      EXPECT_EQ(one.rows[r - 1], before.rows[r - 1]) << r;
    }
  }
  EXPECT_EQ(CurrentName(before), " 献立[肉じゃが");
  EXPECT_EQ(CurrentName(one), " 献立[オムライス");

  // On the last dish the mark goes on and off and the cursor stays.
  EXPECT_EQ(Listed(last, 5), "    5* 筑前煮");
  EXPECT_EQ(CurrentName(last), " 献立[筑前煮");
  EXPECT_EQ(Listed(unmarked, 5), "    5. 筑前煮");
  EXPECT_EQ(CurrentName(unmarked), " 献立[筑前煮");
  EXPECT_EQ(Listed(again, 5), "    5* 筑前煮");
  EXPECT_EQ(Listed(again, 3), "    1* 肉じゃが");
  EXPECT_EQ(Listed(again, 4), "    2. オムライス");
  EXPECT_EQ(MarksIn(f), (Numbers{"1", "5"}));
}

TEST(WeekMarks, KeptInTheDatabaseAndShownUnderACondition) {
  Folder f;
  f.WriteSjisLines("MIZORAN.JAN", {"和食", "洋食"});
  f.Dishes(Three());
  ASSERT_EQ(f.Script("<DOWN> <DOWN> <SPACE>").status, 0);
  EXPECT_EQ(MarksIn(f), Numbers{"5"});

  // A later run shows the 和食 dishes only.
  Result run = f.Script("\"J\" \"A\" <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Listed(run.snaps[0], 3), "    1. 肉じゃが");
  EXPECT_EQ(Listed(run.snaps[0], 4), "    5* 筑前煮");
}

TEST(WeekMarks, FollowTheirDishThroughRenumberAndGoWithItOnDelete) {
  Folder f;
  f.Dishes(Three());
  // 2 オムライス and 5 筑前煮 marked; sorted by name they become 1 and 2, 肉じゃが 3.
  Result run = f.Script("<DOWN> <SPACE> <SPACE> <CLR> <SNAP> <S-ROLLUP> <DEL> <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  const Snapshot& sorted = run.snaps[0];
  EXPECT_EQ(Listed(sorted, 3), "    1* オムライス");
  EXPECT_EQ(Listed(sorted, 4), "    2* 筑前煮");
  EXPECT_EQ(Listed(sorted, 5), "    3. 肉じゃが");
  // オムライス deleted: its mark goes with it, 筑前煮 keeps its own.
  EXPECT_EQ(Listed(run.snaps[1], 3), "    2* 筑前煮");
  EXPECT_EQ(MarksIn(f), Numbers{"2"});
}

// Cooked today (F6) takes the mark off; ESC at its question leaves it. The ご無沙汰 order (F5)
// shows the marks as number order does.
TEST(WeekMarks, CookedTodayTakesTheMarkOffAndTheOtherOrderShowsThem) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが", "和食", "", 0, 0, 0, {}, "261201"),
            MakeDish(2, "オムライス", "洋食", "", 0, 0, 0, {}, "250101"),
            MakeDish(5, "筑前煮", "和食", "", 0, 0, 0, {}, "260601")});
  Result run = f.Script("<SPACE> <SPACE> <UP> <F6> <ESC> <SNAP> <F6> <RET> <SNAP> <F5> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Listed(run.snaps[0], 4), "    2* オムライス");
  EXPECT_EQ(Listed(run.snaps[1], 4), "    2. オムライス");
  EXPECT_EQ(Listed(run.snaps[1], 3), "    1* 肉じゃが");
  EXPECT_EQ(MarksIn(f), Numbers{"1"});
  // Oldest first: 筑前煮 (260601), 肉じゃが (261201), オムライス (today).
  EXPECT_EQ(Listed(run.snaps[2], 3), "    5. 筑前煮");
  EXPECT_EQ(Listed(run.snaps[2], 4), "    1* 肉じゃが");
}

}  // namespace
}  // namespace e2e
