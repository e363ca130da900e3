// The tables beside MN: the date rule, a version-1 file brought forward, and the history and
// marks following their dish through renumbering, deletion and new numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/cooked_day.h"
#include "store/cooking_log.h"
#include "store/dish_list.h"
#include "store/dish_side_rows.h"
#include "store/dish_table.h"
#include "store/marks.h"
#include "store/renumber.h"
#include "support/dish_fixture.h"
#include "support/sqlite_shell.h"
#include "support/temp_dir.h"

namespace store {
namespace {

using testing_support::RawDish;
using testing_support::Rows;
using testing_support::RunSql;
using testing_support::TempDir;

TEST(CookedDay, ValidDatesAndTheCenturyRule) {
  struct Case {
    const char* hizuke;
    const char* day;  // nullptr: no date
  };
  const Case cases[] = {
      {"261220", "2026-12-20"}, {"930512", "1993-05-12"}, {"700101", "1970-01-01"},
      {"691231", "2069-12-31"}, {"000229", "2000-02-29"}, {"240229", "2024-02-29"},
      {"960229", "1996-02-29"}, {"250229", nullptr},      {"970229", nullptr},
      {"261399", nullptr},      {"261200", nullptr},      {"260015", nullptr},
      {"260431", nullptr},      {"260430", "2026-04-30"}, {"   512", nullptr},
      {"      ", nullptr},      {"26122", nullptr},       {"2612a0", nullptr},
      {"26-1-1", nullptr},      {"261220xx", "2026-12-20"},
  };
  for (const Case& c : cases) {
    const auto day = CookedDay(c.hizuke);
    if (c.day == nullptr) {
      EXPECT_FALSE(day) << c.hizuke;
      EXPECT_EQ(DayNumber(c.hizuke), 0) << c.hizuke;
    } else {
      ASSERT_TRUE(day) << c.hizuke;
      EXPECT_EQ(*day, c.day) << c.hizuke;
      EXPECT_EQ(HizukeOf(*day), std::string(c.hizuke).substr(0, 6)) << c.hizuke;
    }
  }
  // The number orders as the calendar does across the century boundary.
  EXPECT_LT(DayNumber("991231"), DayNumber("000101"));
  EXPECT_LT(DayNumber("691231"), DayNumber("700101") + 1000000);
}

class SideRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { DishTable::Create(path_); }
  // (number, day) of COOKED and the numbers of MARKED, as another tool reads them.
  std::vector<std::string> Cooked() { return Rows(path_, "SELECT NUMBER, DAY FROM COOKED ORDER BY 1, 2"); }
  std::vector<std::string> Marked() { return Rows(path_, "SELECT NUMBER FROM MARKED ORDER BY 1"); }

  TempDir dir_;
  std::string path_ = dir_.File("MIZORAN.MIZ");
};

TEST_F(SideRowsTest, NewFileIsCurrentVersionWithSideTablesEmpty) {
  EXPECT_EQ(Rows(path_, "PRAGMA user_version"), std::vector<std::string>{"3"});
  EXPECT_EQ(Rows(path_, "SELECT name FROM pragma_table_info('COOKED')"),
            (std::vector<std::string>{"NUMBER", "DAY"}));
  EXPECT_EQ(Rows(path_, "SELECT name, pk FROM pragma_table_info('MARKED')"),
            std::vector<std::string>{"NUMBER|1"});
  EXPECT_TRUE(Cooked().empty());
  EXPECT_TRUE(Marked().empty());
}

TEST_F(SideRowsTest, VersionOneFileIsBroughtForwardWithMnUntouched) {
  {
    DishTable t(path_);
    Dish d = RawDish(1, "a");
    for (const auto& [n, date] : std::vector<std::pair<int, std::string>>{
             {1, "261220"}, {2, "   512"}, {3, "930512"}, {4, "261399"}, {5, "      "}}) {
      d.number = n;
      d.hizuke = date;
      t.Insert(d);
    }
  }
  // Made version 1 as the last program wrote it: MN alone. One date written by the shell as
  // TEXT, and a duplicate number with a date of its own.
  RunSql(path_,
         "DROP TABLE COOKED; DROP TABLE MARKED; PRAGMA user_version = 1;"
         "UPDATE MN SET HIZUKE = '000229' WHERE NUMBER = 5;"
         "INSERT INTO MN SELECT 3, MIZORAN, JANRU, BOOK, PAGE, JIKAN, CAL, ZAIRYOU, x'393930313031',"
         " MEMO, \"CHECK\" FROM MN WHERE NUMBER = 1;");
  const std::string before = testing_support::Shell(path_, ".dump MN");
  { DishTable t(path_); }
  EXPECT_EQ(testing_support::Shell(path_, ".dump MN"), before);
  EXPECT_EQ(Rows(path_, "PRAGMA user_version"), std::vector<std::string>{"3"});
  EXPECT_EQ(Cooked(), (std::vector<std::string>{"1|2026-12-20", "3|1993-05-12", "3|1999-01-01",
                                                "5|2000-02-29"}));
  EXPECT_TRUE(Marked().empty());
  // Opening again changes nothing more.
  { DishTable t(path_); }
  EXPECT_EQ(Cooked().size(), 4u);
  EXPECT_EQ(testing_support::Shell(path_, ".dump MN"), before);
}

TEST_F(SideRowsTest, VersionTwoFileGetsTheNewTablesWithItsHistoryAndMarksKept) {
  {
    DishTable t(path_);
    Dish d = RawDish(1, "a");
    d.hizuke = "261220";
    t.Insert(d);
  }
  RunSql(path_, "DROP TABLE SHELF; DROP TABLE STAPLE; DROP TABLE PLAN; PRAGMA user_version = 2;"
                "INSERT INTO COOKED VALUES (1, '2026-12-01'); INSERT INTO MARKED VALUES (1);");
  const std::string before = testing_support::Shell(path_, ".dump MN COOKED MARKED");
  { DishTable t(path_); }
  EXPECT_EQ(Rows(path_, "PRAGMA user_version"), std::vector<std::string>{"3"});
  EXPECT_EQ(testing_support::Shell(path_, ".dump MN COOKED MARKED"), before);
  EXPECT_EQ(Rows(path_, "SELECT name FROM sqlite_master WHERE name IN ('SHELF', 'STAPLE', 'PLAN') "
                        "ORDER BY 1"),
            (std::vector<std::string>{"PLAN", "SHELF", "STAPLE"}));
}

TEST_F(SideRowsTest, CurrentFileMissingATableGetsItBackAndLaterVersionsAreRefused) {
  RunSql(path_, "DROP TABLE MARKED");
  { DishTable t(path_); }
  EXPECT_EQ(Rows(path_, "SELECT count(*) FROM sqlite_master WHERE name = 'MARKED'"),
            std::vector<std::string>{"1"});
  RunSql(path_, "PRAGMA user_version = 4");
  EXPECT_THROW(DishTable t(path_), StoreError);
  EXPECT_EQ(Rows(path_, "PRAGMA user_version"), std::vector<std::string>{"4"});
}

TEST_F(SideRowsTest, LongestAgoOrderUnderAConditionAndALimit) {
  DishTable t(path_);
  const std::pair<const char*, const char*> dishes[] = {
      {"x", "261220"}, {"x", "   512"}, {"x", "930512"}, {"y", "000101"}, {"x", "930512"}, {"x", "      "}};
  int n = 0;
  for (const auto& [janru, date] : dishes) {
    Dish d = RawDish(++n, "dish", janru);
    d.hizuke = date;
    t.Insert(d);
  }
  std::vector<int> list;
  EXPECT_TRUE(CollectDishes(t, {}, list, 10, ListOrder::kLongestAgo));
  EXPECT_EQ(list, (std::vector<int>{3, 5, 4, 1, 2, 6}));
  Conditions c;
  c.janru = "x" + std::string(19, ' ');
  EXPECT_TRUE(CollectDishes(t, c, list, 10, ListOrder::kLongestAgo));
  EXPECT_EQ(list, (std::vector<int>{3, 5, 1, 2, 6}));
  EXPECT_FALSE(CollectDishes(t, c, list, 2, ListOrder::kLongestAgo));
  EXPECT_EQ(list, (std::vector<int>{3, 5}));
}

TEST_F(SideRowsTest, HistoryListsNewestFirstAndKeepsOnlyValidDays) {
  DishTable t(path_);
  CookingLog log(t);
  for (const char* h : {"930512", "261220", "000101", "261399", "   512", "261220"}) log.Add(7, h);
  EXPECT_EQ(log.Days(7), (std::vector<std::string>{"2026-12-20", "2000-01-01", "1993-05-12"}));
  log.Remove(7, "2000-01-01");
  EXPECT_EQ(log.Days(7), (std::vector<std::string>{"2026-12-20", "1993-05-12"}));
  EXPECT_TRUE(log.Days(8).empty());
}

TEST_F(SideRowsTest, MarksSetClearAndList) {
  DishTable t(path_);
  Mark(t, 5);
  Mark(t, 2);
  Mark(t, 5);
  EXPECT_TRUE(IsMarked(t, 5));
  EXPECT_FALSE(IsMarked(t, 3));
  EXPECT_EQ(MarkedNumbers(t), (std::vector<int>{2, 5}));
  Unmark(t, 5);
  EXPECT_EQ(MarkedNumbers(t), std::vector<int>{2});
  ClearMarks(t);
  EXPECT_TRUE(MarkedNumbers(t).empty());
}

// Dishes out of name order with a gap, with history and a mark; an orphan (number 9, no
// dish) as another tool might leave. Renumbering puts them in name order.
TEST_F(SideRowsTest, RenumberMovesHistoryAndMarksWithTheirDishAndDropsOrphans) {
  DishTable t(path_);
  t.Insert(RawDish(1, "c"));
  t.Insert(RawDish(2, "a"));
  t.Insert(RawDish(5, "b"));
  t.Insert(RawDish(5, "b2"));  // a duplicate number: its rows belong to the first record
  CookingLog log(t);
  log.Add(1, "261201");
  log.Add(2, "261202");
  log.Add(2, "251202");
  log.Add(5, "261203");
  log.Add(9, "261209");
  Mark(t, 5);
  Mark(t, 9);
  EXPECT_EQ(Renumber(t), 4);
  // a=1, b=2, b2=3, c=4.
  EXPECT_EQ(Cooked(), (std::vector<std::string>{"1|2025-12-02", "1|2026-12-02", "2|2026-12-03",
                                                "4|2026-12-01"}));
  EXPECT_EQ(Marked(), std::vector<std::string>{"2"});
  // Again: nothing moves.
  EXPECT_EQ(Renumber(t), 0);
  EXPECT_EQ(Cooked().size(), 4u);
  EXPECT_EQ(Marked(), std::vector<std::string>{"2"});
}

// Each table beside MN follows its dishes whatever the others hold: rows left by another
// program under numbers no dish has (which renumbering drops), or nothing at all.
TEST_F(SideRowsTest, RenumberMovesEachTableWhateverTheOthersHeld) {
  struct Table {
    const char* name;
    const char* live;   // rows of dishes 1 (c) and 2 (b)
    const char* stale;  // a row under number 99, which no dish holds
    const char* after;  // the table once a=1, b=2, c=3
  } const tables[] = {
      {"COOKED", "(1, '2026-12-01'), (2, '2026-12-02')", "(99, '2026-12-09')", "2 2026-12-02,3 2026-12-01"},
      {"MARKED", "(1), (2)", "(99)", "2,3"},
      {"PLAN", "('2026-12-21', 1), ('2026-12-22', 2)", "('2026-12-29', 99)", "2026-12-21 3,2026-12-22 2"},
  };
  auto rows = [](const std::string& path, const Table& t) {
    const std::string name = t.name;
    const std::string cols = name == "PLAN" ? "DAY || ' ' || NUMBER" : name == "COOKED" ? "NUMBER || ' ' || DAY" : "NUMBER";
    return Rows(path, "SELECT group_concat(r) FROM (SELECT " + cols + " AS r FROM " + t.name + " ORDER BY 1)");
  };
  for (const Table& live : tables) {
    for (const bool others_stale : {true, false}) {
      SCOPED_TRACE(std::string(live.name) + (others_stale ? ", the others stale" : ", the others empty"));
      TempDir dir;
      const std::string path = dir.File("MIZORAN.MIZ");
      DishTable::Create(path);
      DishTable t(path);
      t.Insert(RawDish(1, "c"));
      t.Insert(RawDish(2, "b"));
      t.Insert(RawDish(3, "a"));
      RunSql(path, std::string("INSERT INTO ") + live.name + " VALUES " + live.live);
      for (const Table& other : tables)
        if (others_stale && &other != &live) RunSql(path, std::string("INSERT INTO ") + other.name + " VALUES " + other.stale);
      EXPECT_EQ(Renumber(t), 2);
      for (const Table& other : tables)
        EXPECT_EQ(rows(path, other), std::vector<std::string>{&other == &live ? live.after : "NULL"}) << other.name;
    }
  }
}

// Many dishes, every one moving, two sharing a number, several days each: after renumbering,
// every record's history, mark and plan day are the ones its number held before, wherever
// the other tables' rows belonged (another program's rows under numbers no dish has).
TEST_F(SideRowsTest, RenumberKeepsEveryDishsRowsOnItWhateverTheOthersHeld) {
  // Each record's rows: its days, whether marked, its plan day; a later record of a shared
  // number holds none.
  const char* const kByRowid =
      "SELECT CASE WHEN rowid = (SELECT min(rowid) FROM MN AS f WHERE f.NUMBER = MN.NUMBER) THEN "
      "ifnull((SELECT group_concat(DAY) FROM (SELECT DAY FROM COOKED c WHERE c.NUMBER = MN.NUMBER ORDER BY DAY)), '') "
      "|| ' ' || EXISTS (SELECT 1 FROM MARKED k WHERE k.NUMBER = MN.NUMBER) "
      "|| ' ' || ifnull((SELECT DAY FROM PLAN p WHERE p.NUMBER = MN.NUMBER), '-') ELSE ' 0 -' END FROM MN ORDER BY rowid";
  struct Case {
    const char* what;
    const char* stale;  // rows under numbers no dish holds
  } const cases[] = {
      {"nothing stale", ""},
      {"every mark stale", "INSERT INTO MARKED VALUES (900), (901), (902);"},
      {"the history stale as well", "INSERT INTO MARKED VALUES (900); INSERT INTO COOKED VALUES (900, '2026-01-01');"},
      {"a plan stale", "INSERT INTO PLAN VALUES ('2026-12-30', 900);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("MIZORAN.MIZ");
    DishTable::Create(path);
    DishTable t(path);
    constexpr int kDishes = 300;
    {
      DishTable::Transaction work(t);
      // Numbers rising, names falling: every number changes. Dish 7 comes twice.
      for (int i = 1; i <= kDishes; ++i) t.Insert(RawDish(i, "dish " + std::to_string(1000 - i)));
      t.Insert(RawDish(7, "dish 0000"));
      work.Commit();
    }
    // Dish i cooked on i % 5 days, every third marked, every seventh planned; MARKED holds
    // only stale rows where the case says so.
    const bool marks_stale = std::string(c.stale).find("MARKED") != std::string::npos;
    RunSql(path,
           std::string("BEGIN; WITH RECURSIVE d(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM d WHERE k < 4) "
                       "INSERT INTO COOKED SELECT NUMBER, date('2020-01-01', '+' || (NUMBER * 11 + k) || ' days') "
                       "FROM MN, d WHERE k <= NUMBER % 5 AND rowid = NUMBER;") +
               (marks_stale ? "" : "INSERT INTO MARKED SELECT NUMBER FROM MN WHERE NUMBER % 3 = 0 AND rowid = NUMBER;") +
               "INSERT INTO PLAN SELECT date('2026-01-01', '+' || NUMBER || ' days'), NUMBER FROM MN "
               "WHERE NUMBER % 7 = 0 AND rowid = NUMBER;" + c.stale + "COMMIT;");
    const std::vector<std::string> before = Rows(path, kByRowid);
    // Every record but dish 151, which keeps its place.
    EXPECT_EQ(Renumber(t), kDishes);
    EXPECT_EQ(Rows(path, kByRowid), before);
    for (const char* table : {"COOKED", "MARKED", "PLAN"})
      EXPECT_EQ(Rows(path, std::string("SELECT count(*) FROM ") + table + " WHERE NUMBER NOT IN (SELECT NUMBER FROM MN)"),
                std::vector<std::string>{"0"}) << table;
  }
}

TEST_F(SideRowsTest, ForgettingADishOrStaleNumbersKeepsRowsOfDishesThatRemain) {
  DishTable t(path_);
  t.Insert(RawDish(1, "a"));
  t.Insert(RawDish(2, "b"));
  CookingLog log(t);
  for (int n : {1, 2, 3, 4}) {
    log.Add(n, "261220");
    Mark(t, n);
  }
  ForgetStaleAboveHighest(t);  // 3 and 4 are above every dish
  EXPECT_EQ(Marked(), (std::vector<std::string>{"1", "2"}));
  ForgetDish(t, 1);  // dish 1 still there: kept
  EXPECT_EQ(Cooked().size(), 2u);
  t.FindByNumber(1);
  ASSERT_TRUE(t.DeleteRow(t.ReadRow()));
  ForgetDish(t, 1);
  EXPECT_EQ(Cooked(), std::vector<std::string>{"2|2026-12-20"});
  EXPECT_EQ(Marked(), std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace store
