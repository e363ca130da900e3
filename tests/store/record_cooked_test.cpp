// "Cooked on this day" for one dish or a day's dinner of several: every row, history day,
// mark and plan entry written, or none of them.
#include "store/record_cooked.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dish_fixture.h"
#include "support/sqlite_shell.h"
#include "support/temp_dir.h"

namespace store {
namespace {

using testing_support::RawDish;
using testing_support::Rows;
using testing_support::RunSql;

// Dishes A, B, C numbered 1 to 3, all marked and on days of the plan, A with a day of history.
class Ledger {
 public:
  Ledger() {
    DishTable::Create(path_);
    table_.emplace(path_);
    for (int i = 1; i <= 3; ++i) table_->Insert(RawDish(i, std::string(1, char('A' + i - 1))));
    RunSql(path_, "INSERT INTO COOKED VALUES (1, '1991-01-11'); INSERT INTO MARKED VALUES (1), (2), (3);"
                  "INSERT INTO PLAN VALUES ('2026-12-20', 1), ('2026-12-20', 2), ('2026-12-21', 3)");
  }
  DishRow Read(int number) {
    table_->FindByNumber(number);
    return table_->ReadRow();
  }
  // Cooked today (2026-12-20), as F6 writes it.
  CookedEntry Today(int number) {
    const DishRow row = Read(number);
    Dish d = row.dish;
    d.hizuke = "261220";
    return {.read = row, .record = d, .unmark = true};
  }
  // Every table: MN's numbers, names and dates, then the rows beside it.
  std::vector<std::string> All() {
    std::vector<std::string> out = Rows(path_, "SELECT NUMBER, CAST(MIZORAN AS TEXT), CAST(HIZUKE AS TEXT) FROM MN ORDER BY rowid");
    for (const char* sql : {"SELECT 'COOKED', * FROM COOKED ORDER BY 2, 3", "SELECT 'MARKED', * FROM MARKED ORDER BY 2",
                            "SELECT 'PLAN', * FROM PLAN ORDER BY 2, 3"}) {
      const std::vector<std::string> rows = Rows(path_, sql);
      out.insert(out.end(), rows.begin(), rows.end());
    }
    return out;
  }

  testing_support::TempDir dir_;
  std::string path_ = dir_.File("MIZORAN.MIZ");
  std::optional<DishTable> table_;
};

TEST(RecordCooked, ADinnerOfTwoIsWrittenWholeWithItsHistoryMarksAndPlan) {
  Ledger l;
  const std::vector<CookedEntry> dinner = {l.Today(1), l.Today(2)};
  ASSERT_TRUE(RecordCooked(*l.table_, dinner));
  const std::string blank = std::string(29, ' ');
  EXPECT_EQ(l.All(), (std::vector<std::string>{
                       "1|A" + blank + "|261220", "2|B" + blank + "|261220", "3|C" + blank + "|      ",
                       "COOKED|1|1991-01-11", "COOKED|1|2026-12-20", "COOKED|2|2026-12-20", "MARKED|3",
                       "PLAN|2026-12-21|3"}));
}

// One dish of the dinner changed by another program between the reading and the write:
// the other dish, read as it is, is not written either.
TEST(RecordCooked, OneDishChangedElsewhereWritesNoneOfThem) {
  const char* changes[] = {"UPDATE MN SET NUMBER = 3 - NUMBER WHERE NUMBER IN (1, 2)",
                           "UPDATE MN SET MIZORAN = CAST('Z' AS BLOB) WHERE NUMBER = 2",
                           "DELETE FROM MN WHERE NUMBER = 2"};
  for (const char* sql : changes) {
    SCOPED_TRACE(sql);
    Ledger l;
    const std::vector<CookedEntry> dinner = {l.Today(1), l.Today(2)};
    RunSql(l.path_, sql);
    const std::vector<std::string> before = l.All();
    EXPECT_FALSE(RecordCooked(*l.table_, dinner));
    EXPECT_EQ(l.All(), before);
  }
}

// The entry form's change of a dish: a date it leaves as it was adds nothing, one the ← copy
// brought in joins the history; neither touches the mark or the plan.
TEST(RecordCooked, AChangedDishAddsOnlyANewDate) {
  struct Case {
    const char* hizuke;
    std::vector<std::string> cooked;
  } const cases[] = {{"910111", {"1|1991-01-11"}}, {"250505", {"1|1991-01-11", "1|2025-05-05"}}};
  for (const Case& c : cases) {
    Ledger l;
    RunSql(l.path_, "UPDATE MN SET HIZUKE = CAST('910111' AS BLOB) WHERE NUMBER = 1");
    const DishRow row = l.Read(1);
    Dish d = row.dish;
    d.hizuke = c.hizuke;
    d.memo = "changed";
    d.Normalize();
    const CookedEntry entry{.read = row, .record = d, .only_a_new_date = true};
    ASSERT_TRUE(RecordCooked(*l.table_, {&entry, 1}));
    EXPECT_EQ(Rows(l.path_, "SELECT * FROM COOKED"), c.cooked) << c.hizuke;
    EXPECT_EQ(Rows(l.path_, "SELECT count(*) FROM MARKED"), std::vector<std::string>{"3"});
    EXPECT_EQ(Rows(l.path_, "SELECT count(*) FROM PLAN"), std::vector<std::string>{"3"});
  }
}

}  // namespace
}  // namespace store
