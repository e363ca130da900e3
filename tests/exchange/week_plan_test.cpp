// The week's window while another program (the sqlite3 shell) writes the database: a key acts
// on the dishes the window shows or on none, and F6 records a day's dishes all or none.
#include "exchange/week_plan_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/other_writer.h"

namespace exchange {
namespace {

using tui::J;
namespace key = tui::key;

using testing_support::kOtherWrites;

// A, B and C numbered 1, 2, 3, all marked: A and B on today (the console's clock stands at
// 2000-01-01), C tomorrow.
class Week : public testing_support::OtherWriterLedger {
 public:
  Week() {
    OtherWrites("INSERT INTO MARKED VALUES (1), (2), (3);"
                "INSERT INTO PLAN VALUES ('2000-01-01', 1), ('2000-01-01', 2), ('2000-01-02', 3)");
  }
  // Every row of MN and of the tables beside it, as text.
  std::vector<std::string> Tables() {
    std::vector<std::string> rows = OtherReads(
        "SELECT 'MN ' || rowid || ' ' || NUMBER || ' ' || CAST(MIZORAN AS TEXT) || ' ' || CAST(HIZUKE AS TEXT) "
        "FROM MN ORDER BY rowid");
    for (std::string& r : Sides()) rows.push_back(std::move(r));
    return rows;
  }
};

TEST(WeekPlanOtherWriter, EachKeyWritesTheDishesShownOrNothing) {
  const std::string ret = key::kRet, esc = key::kEsc, space = " ";
  const std::string f6 = key::Special(key::kF1 + 5), del = key::Special(key::kDel);
  const struct {
    const char* what;
    std::vector<std::string> keys;  // a RET acknowledges the refusal; ESC closes the window
  } commands[] = {
      // The window shows A and B today; the change comes before F6, whose write takes both.
      {"F6", {kOtherWrites, f6, ret, ret, esc}},
      // The pick list offers A first; the change comes before RET takes it.
      {"Space", {space, kOtherWrites, ret, ret, esc}},
      {"DEL", {del, kOtherWrites, ret, ret, ret, esc}},
  };
  const struct {
    const char* what;
    const char* sql;
  } changes[] = {
      {"swapped", "UPDATE MN SET NUMBER = 3 - NUMBER WHERE NUMBER IN (1, 2)"},
      {"renamed", "UPDATE MN SET MIZORAN = CAST('Z' AS BLOB) WHERE NUMBER = 1"},
  };
  for (const auto& c : commands) {
    for (const auto& change : changes) {
      SCOPED_TRACE(std::string(c.what) + ", " + change.what);
      Week w;
      std::vector<std::string> after_other;
      w.con.other = [&] {
        w.OtherWrites(change.sql);
        after_other = w.Tables();
      };
      for (const std::string& k : c.keys) w.con.Type({{k}});
      ShowWeekPlan(w.p);
      EXPECT_FALSE(after_other.empty());
      EXPECT_EQ(w.Tables(), after_other);
      EXPECT_TRUE(w.con.Showed(J(u8"[RET:確認] 他で変更されたため保存しません.")));
      EXPECT_FALSE(w.con.keys_left());
      EXPECT_EQ(w.p.windows.depth(), 0);
    }
  }
}

}  // namespace
}  // namespace exchange
