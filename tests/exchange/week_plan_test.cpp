// The week's window while another program (the sqlite3 shell) writes the database: a key acts
// on the dishes the window shows or on none, and F6 records a day's dishes all or none.
#include "exchange/week_plan_command.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "support/dish_fixture.h"
#include "support/temp_dir.h"
#include "tui/key_console.h"
#include "tui/window.h"

namespace exchange {
namespace {

using tui::J;
namespace key = tui::key;

// Never a key of the window: where it stands in the keys, the other program writes.
const std::string kOtherWrites = key::Special(key::kF1 + 9);

class OtherWriterConsole : public tui::KeyConsole {
 public:
  std::function<void()> other;
  std::string PollKey() override {
    std::string k = KeyConsole::PollKey();
    if (k != kOtherWrites) return k;
    other();
    return "";
  }
  bool Showed(const std::string& sjis) const {
    for (const Seen& s : seen())
      if (tui::Cells(s.screen, 24, 1, 80).find(sjis) != std::string::npos) return true;
    return false;
  }
};

// A, B and C numbered 1, 2, 3, all marked: A and B on today (the console's clock stands at
// 2000-01-01), C tomorrow.
class Week {
 public:
  Week() {
    config::ApplyDefaults(p.settings);
    p.palette.Set("COLOR");
    p.windows.SetColours(tui::WindowColoursFor(p.palette));
    store::DishTable::Create(path_);
    p.table = std::make_unique<store::DishTable>(path_);
    for (int i = 1; i <= 3; ++i) p.table->Insert(testing_support::RawDish(i, std::string(1, char('A' + i - 1))));
    p.record_count = 3;
    browse::BuildDishList(p, 24);
    browse::DrawListRows(p);
    sqlite3_open(path_.c_str(), &other_);
    OtherWrites("INSERT INTO MARKED VALUES (1), (2), (3);"
                "INSERT INTO PLAN VALUES ('2000-01-01', 1), ('2000-01-01', 2), ('2000-01-02', 3)");
  }
  ~Week() { sqlite3_close(other_); }

  void OtherWrites(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(other_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // Every row of MN and of the tables beside it, as text.
  std::vector<std::string> Tables() {
    std::vector<std::string> rows;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(other_,
                       "SELECT 'MN ' || rowid || ' ' || NUMBER || ' ' || CAST(MIZORAN AS TEXT) || ' ' || "
                       "CAST(HIZUKE AS TEXT) FROM MN UNION ALL SELECT 'COOKED ' || NUMBER || ' ' || DAY FROM COOKED "
                       "UNION ALL SELECT 'MARKED ' || NUMBER FROM MARKED UNION ALL "
                       "SELECT 'PLAN ' || DAY || ' ' || NUMBER FROM PLAN ORDER BY 1",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) rows.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return rows;
  }

  testing_support::TempDir dir;
  OtherWriterConsole con;
  program::Program p{con};

 private:
  std::string path_ = dir.File("MIZORAN.MIZ");
  sqlite3* other_ = nullptr;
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
