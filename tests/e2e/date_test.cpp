// The last-cooked date, typed in its place in the detail area from the F4 menu.
#include <gtest/gtest.h>

#include "e2e/e2e.h"
#include "store/dish_table.h"

namespace e2e {
namespace {

store::Dish Stored(Folder& f, int number) {
  store::DishTable table(f.dir().File("MIZORAN.MIZ"));
  table.FindByNumber(number);
  return table.Read();
}

TEST(LastCooked, TypedDatesAreStoredRightAlignedAndEscKeepsTheOld) {
  struct Case {
    const char* keys;    // typed after the menu entry
    const char* stored;  // HIZUKE afterwards
  };
  const Case cases[] = {
      {"\"930512\" <RET>", "930512"},
      {"\"512\" <RET>", "   512"},
      {"\"512\" <TAB>", "   512"},      // any ending key but ESC writes
      {"\"512\" <ESC>", "      "},
      {"<CLR> <RET>", "      "},        // a date left blank is six blanks
  };
  for (const Case& c : cases) {
    Folder f;
    f.Dishes({MakeDish(1, "肉じゃが", "和食"), MakeDish(2, "筑前煮", "和食")});
    Result run = f.Script(std::string("<DOWN> <F4> <RET> ") + c.keys + " <SNAP>");
    ASSERT_EQ(run.status, 0) << c.keys << run.err;
    EXPECT_EQ(Stored(f, 2).hizuke, c.stored) << c.keys;
    EXPECT_EQ(Stored(f, 1).hizuke, "      ") << c.keys;
    // Shown in the list's date column and in the detail area, with the cursor still on dish 2.
    const Snapshot& s = run.snaps[0];
    // (Rows are UTF-8; the date and what follows it are single bytes at the row's end.)
    EXPECT_EQ(s.rows[3].substr(s.rows[3].size() - 8, 6), c.stored) << c.keys;
    EXPECT_EQ(s.rows[18].substr(s.rows[18].size() - 9, 7), std::string(c.stored) + "]") << c.keys;
    EXPECT_EQ(s.Row(24).rfind("  [↑][↓]:選択", 0), 0u) << c.keys;
  }
}

TEST(LastCooked, EditsInPlaceWithItsHelpLine) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが", "和食", "", 0, 0, 0, {}, "261201")});
  Result run = f.Script("<F4> <RET> \"9\" <SNAP> <ESC> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(24), " 最後に調理した日付を入力します. YYMMDD形式");
  // The stored date, left-aligned while edited, takes the digit in insert mode.
  EXPECT_EQ(run.snaps[0].Row(19).substr(run.snaps[0].Row(19).size() - 7), "926120]");
  EXPECT_EQ(run.snaps[0].header.substr(0, 26), "=== snap 1 cursor 19 73 sh");
  // ESC puts the stored date back on the screen.
  EXPECT_EQ(run.snaps[1].Row(19).substr(run.snaps[1].Row(19).size() - 7), "261201]");
  EXPECT_EQ(Stored(f, 1).hizuke, "261201");
}

// Only the date and CHECK change: values the detail area cannot show whole (page 12345,
// a name cut nowhere, negative calories) come back from the stored record.
TEST(LastCooked, OtherColumnsKeepTheirStoredValues) {
  Folder f;
  store::Dish d = MakeDish(5, "ほうれん草とベーコンのキッシュ", "洋食", "ｸﾞﾗﾀﾝとｷｯｼｭの本", 12345, 45, -20,
                           {"ほうれん草", "ベーコン"}, "", "焼き時間に注意");
  d.check = 1;
  f.Dishes({d});
  Result run = f.Script("<F4> <RET> \"930512\" <RET>");
  ASSERT_EQ(run.status, 0) << run.err;
  store::Dish expected = d;
  expected.hizuke = "930512";
  expected.check = 0;
  EXPECT_EQ(Stored(f, 5), expected);
}

TEST(LastCooked, EmptyListDoesNothing) {
  Folder f;
  Result run = f.Script("<SNAP> <F4> <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].rows, run.snaps[1].rows);
}

}  // namespace
}  // namespace e2e
