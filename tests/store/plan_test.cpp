// The week's plan: its days, the suggestion's choice, and table PLAN beside MN kept with its
// marks and its dishes (through renumbering, deletion and another program's changes).
#include "store/plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/dish_side_rows.h"
#include "store/marks.h"
#include "store/renumber.h"
#include "support/dish_fixture.h"
#include "support/sqlite_shell.h"
#include "support/temp_dir.h"
#include "text/sjis.h"

namespace store {
namespace {

using testing_support::RawDish;
using testing_support::Rows;
using testing_support::RunSql;
using text::sjis::Sj;

TEST(WeekDays, AddDaysAndWeekdaysAcrossMonthsYearsAndLeapDays) {
  const struct {
    const char* day;
    int n;
    const char* later;
    int weekday;  // of `later`, 0 Sunday
  } cases[] = {
      {"2026-12-20", 0, "2026-12-20", 0}, {"2026-12-20", 6, "2026-12-26", 6}, {"2026-12-28", 4, "2027-01-01", 5},
      {"2028-02-27", 2, "2028-02-29", 2}, {"2027-02-27", 2, "2027-03-01", 1}, {"2100-02-28", 1, "2100-03-01", 1},
      {"2000-02-28", 1, "2000-02-29", 2}, {"2026-03-01", -1, "2026-02-28", 6}, {"1970-01-01", 0, "1970-01-01", 4},
      {"1969-12-31", 1, "1970-01-01", 4}, {"1969-12-31", 0, "1969-12-31", 3}, {"2026-12-31", -365, "2025-12-31", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddDays(c.day, c.n), c.later) << c.day << " + " << c.n;
    EXPECT_EQ(Weekday(c.later), c.weekday) << c.later;
  }
  for (const char* no_day : {"", "2026-1-20", "2026-13-01", "2026/12/20", "20261220xx"}) {
    EXPECT_EQ(AddDays(no_day, 3), no_day);
    EXPECT_EQ(Weekday(no_day), -1) << no_day;
  }
  const auto week = WeekFrom("2026-12-30");
  EXPECT_EQ(week.front(), "2026-12-30");
  EXPECT_EQ(week[2], "2027-01-01");
  EXPECT_EQ(week.back(), "2027-01-05");
}

// Candidates in the ご無沙汰 order: number and genre.
ListedDish C(int number, std::u8string_view genre) { return {number, Sj(genre) + std::string(20 - Sj(genre).size(), ' ')}; }

using Week = std::array<std::vector<std::string>, kPlanDays>;
using Chosen = std::array<int, kPlanDays>;

TEST(Suggest, FirstUnmarkedDishWhoseGenreDiffersFromTheDayBefore) {
  const std::string wa = Sj(u8"和食"), yo = Sj(u8"洋食");
  const struct {
    const char* what;
    Week week;
    std::vector<ListedDish> candidates;
    std::vector<int> marked;
    Chosen want;
  } cases[] = {
      {"each day the next genre that differs from the day before",
       {},
       {C(1, u8"和食"), C(2, u8"和食"), C(3, u8"洋食"), C(4, u8"和食"), C(5, u8"洋食"), C(6, u8"中華"),
        C(7, u8"和食"), C(8, u8"洋食")},
       {},
       {1, 3, 2, 5, 4, 6, 7}},
      {"marked dishes are passed over; a day holding dishes keeps them and each genre counts",
       Week{{{}, {}, {wa, yo}, {}, {}, {}, {}}},
       {C(1, u8"和食"), C(2, u8"洋食"), C(3, u8"中華"), C(4, u8"和食"), C(5, u8"和食")},
       {2},
       {1, 3, 0, 0, 4, 0, 5}},
      {"blank genres differ from every genre and from each other",
       Week{{{std::string(20, ' ')}, {}, {}, {}, {}, {}, {}}},
       {C(1, u8""), C(2, u8""), C(3, u8"和食"), C(4, u8"和食")},
       {},
       {0, 1, 2, 3, 0, 4, 0}},
      {"today has no day before in the plan; nothing left for the rest",
       Week{{{}, {wa}, {}, {}, {}, {}, {}}},
       {C(9, u8"和食")},
       {},
       {9, 0, 0, 0, 0, 0, 0}},
      {"a number two records share is given once",
       {},
       {C(4, u8"和食"), C(4, u8"洋食"), C(5, u8"中華")},
       {},
       {4, 5, 0, 0, 0, 0, 0}},
      {"no candidate at all", {}, {}, {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Suggest(c.week, c.candidates, c.marked), c.want) << c.what;
}

class PlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DishTable::Create(path_);
    table_ = std::make_unique<DishTable>(path_);
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (int n = 1; n <= 5; ++n) table_->Insert(RawDish(n, names[n - 1], n % 2 == 1 ? "Wa" : "Yo"));
  }
  DishRow RowOf(int number) {
    table_->SetIndex("Normal");
    table_->FindByNumber(number);
    return table_->ReadRow();
  }
  // (day, number) of PLAN and the marked numbers, as another tool reads them.
  std::vector<std::string> Plan() { return Rows(path_, "SELECT DAY, NUMBER FROM PLAN ORDER BY 1, 2"); }
  std::vector<std::string> Marked() { return Rows(path_, "SELECT NUMBER FROM MARKED ORDER BY 1"); }
  std::vector<std::string> Read(std::string_view today) {
    std::vector<std::string> out;
    for (const PlannedDish& e : ReadWeekPlan(*table_, today))
      out.push_back(e.day + "|" + std::to_string(e.row.dish.number) + "|" + e.row.dish.mizoran.substr(0, 1));
    return out;
  }

  testing_support::TempDir dir_;
  std::string path_ = dir_.File("MIZORAN.MIZ");
  std::unique_ptr<DishTable> table_;
};

using Strings = std::vector<std::string>;

TEST_F(PlanTest, PuttingOnADayMarksMovesAndTakingOffKeepsTheMark) {
  ASSERT_TRUE(PutOnDay(*table_, RowOf(3), "2026-12-21"));
  ASSERT_TRUE(PutOnDay(*table_, RowOf(1), "2026-12-21"));
  ASSERT_TRUE(PutOnDay(*table_, RowOf(2), "2026-12-20"));
  EXPECT_EQ(Plan(), (Strings{"2026-12-20|2", "2026-12-21|1", "2026-12-21|3"}));
  EXPECT_EQ(Marked(), (Strings{"1", "2", "3"}));
  // A dish is on one day at most: put on another, it leaves the first.
  ASSERT_TRUE(PutOnDay(*table_, RowOf(3), "2026-12-20"));
  EXPECT_EQ(Plan(), (Strings{"2026-12-20|2", "2026-12-20|3", "2026-12-21|1"}));
  ASSERT_TRUE(TakeOffDay(*table_, RowOf(2)));
  EXPECT_EQ(Plan(), (Strings{"2026-12-20|3", "2026-12-21|1"}));
  EXPECT_EQ(Marked(), (Strings{"1", "2", "3"}));
  // Unmarking takes a dish off its day; clearing the marks clears the plan.
  Unmark(*table_, 3);
  EXPECT_EQ(Plan(), Strings{"2026-12-21|1"});
  EXPECT_EQ(Marked(), (Strings{"1", "2"}));
  ClearMarks(*table_);
  EXPECT_TRUE(Plan().empty());
  EXPECT_TRUE(Marked().empty());
}

TEST_F(PlanTest, ShowingTheWeekDropsPastDaysKeepsTheirMarksAndPassesOverGoneDishes) {
  table_->Insert(RawDish(6, "f", "Wa"));
  RunSql(path_,
         "INSERT INTO MARKED VALUES (1), (2), (3), (4), (9);"
         "INSERT INTO PLAN VALUES ('2026-12-19', 1), ('2026-12-20', 4), ('2026-12-20', 2), "
         "('2026-12-26', 3), ('2026-12-27', 5), ('2026-12-22', 9), ('2026-12-21 x', 6);");
  // 9 has no dish; 5 is on a day after the week, which the week leaves alone, as it leaves
  // the day another tool wrote with a tail.
  EXPECT_EQ(Read("2026-12-20"), (Strings{"2026-12-20|2|b", "2026-12-20|4|d", "2026-12-26|3|c"}));
  EXPECT_EQ(Plan(), (Strings{"2026-12-20|2", "2026-12-20|4", "2026-12-21 x|6", "2026-12-22|9", "2026-12-26|3",
                             "2026-12-27|5"}));
  EXPECT_EQ(Marked(), (Strings{"1", "2", "3", "4", "9"}));
}

// Between the drawing and the key another program renames a dish or swaps two numbers: the
// plan and the marks stay exactly as they were.
TEST_F(PlanTest, ChangedElsewhereWritesNothing) {
  ASSERT_TRUE(PutOnDay(*table_, RowOf(2), "2026-12-22"));
  for (const char* other : {"UPDATE MN SET MIZORAN = CAST('z' AS BLOB) WHERE NUMBER IN (1, 2)",
                            "UPDATE MN SET NUMBER = 3 - NUMBER WHERE NUMBER IN (1, 2)"}) {
    const DishRow one = RowOf(1), two = RowOf(2);
    RunSql(path_, other);
    const Strings plan = Plan(), marked = Marked();
    EXPECT_FALSE(PutOnDay(*table_, one, "2026-12-20")) << other;
    EXPECT_FALSE(TakeOffDay(*table_, two)) << other;
    EXPECT_EQ(Plan(), plan) << other;
    EXPECT_EQ(Marked(), marked) << other;
  }
}

TEST_F(PlanTest, EntriesFollowTheirDishThroughRenumberAndGoWithItOnDelete) {
  // Named e, d, c, b, a: sorted, 1 becomes 5, 2 becomes 4, 4 becomes 2.
  RunSql(path_, "UPDATE MN SET MIZORAN = CAST(char(0x66 - NUMBER) || substr(MIZORAN, 2) AS BLOB)");
  for (int n : {1, 2, 4}) ASSERT_TRUE(PutOnDay(*table_, RowOf(n), n == 4 ? "2026-12-21" : "2026-12-20"));
  RunSql(path_, "INSERT INTO PLAN VALUES ('2026-12-23', 9)");  // an orphan another tool left
  EXPECT_EQ(Renumber(*table_), 4);
  EXPECT_EQ(Plan(), (Strings{"2026-12-20|4", "2026-12-20|5", "2026-12-21|2"}));
  EXPECT_EQ(Marked(), (Strings{"2", "4", "5"}));
  EXPECT_EQ(Read("2026-12-20"), (Strings{"2026-12-20|4|d", "2026-12-20|5|e", "2026-12-21|2|b"}));
  // Deleting dish 4 (d) takes its entry and its mark with it.
  {
    DishTable::Transaction work(*table_);
    ASSERT_TRUE(table_->DeleteRow(RowOf(4)));
    ForgetDish(*table_, 4);
    work.Commit();
  }
  EXPECT_EQ(Plan(), (Strings{"2026-12-20|5", "2026-12-21|2"}));
  EXPECT_EQ(Marked(), (Strings{"2", "5"}));
}

TEST_F(PlanTest, SuggestionFillsTheEmptyDaysFromTheShownDishesLongestAgoFirst) {
  // Cooked: 1 (Wa) long ago, 2 (Yo) later, 3 (Wa) last year, 4 (Yo) and 5 (Wa) never.
  RunSql(path_,
         "UPDATE MN SET HIZUKE = CAST(CASE NUMBER WHEN 1 THEN '200101' WHEN 2 THEN '240101' "
         "WHEN 3 THEN '251201' ELSE '      ' END AS BLOB)");
  ASSERT_TRUE(PutOnDay(*table_, RowOf(3), "2026-12-22"));
  Mark(*table_, 4);  // marked, on no day
  // Only the Yo dishes shown: 4 is marked, so 2 goes on the 20th, and no other Yo is left.
  Conditions yo;
  yo.janru = "Yo" + std::string(18, ' ');
  EXPECT_EQ(SuggestWeek(*table_, yo, "2026-12-20", 9999), 1);
  EXPECT_EQ(Plan(), (Strings{"2026-12-20|2", "2026-12-22|3"}));
  // Everything shown: 1 (Wa) after the 20th's Yo; the 23rd follows 3's Wa and only 5 (Wa) is
  // left; the 24th follows an empty day and takes it.
  EXPECT_EQ(SuggestWeek(*table_, Conditions{}, "2026-12-20", 9999), 2);
  EXPECT_EQ(Plan(), (Strings{"2026-12-20|2", "2026-12-21|1", "2026-12-22|3", "2026-12-24|5"}));
  EXPECT_EQ(Marked(), (Strings{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(SuggestWeek(*table_, Conditions{}, "2026-12-20", 9999), 0);
}

}  // namespace
}  // namespace store
