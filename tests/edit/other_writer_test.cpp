// Another program (the sqlite3 shell) writes the database while a command has a dish in hand:
// the command writes the row it read or nothing, never another dish, and a listed dish that
// vanished rebuilds the list instead of ending the run.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browse/build_dish_list.h"
#include "browse/delete_renumber.h"
#include "browse/list_view.h"
#include "edit/cooking_history.h"
#include "edit/entry_form.h"
#include "edit/last_cooked.h"
#include "support/dish_fixture.h"
#include "support/key_console.h"
#include "support/other_writer.h"
#include "support/temp_dir.h"
#include "tui/window.h"

namespace edit {
namespace {

using tui::J;
namespace key = tui::key;

const std::string kRet = key::kRet;
using testing_support::kOtherWrites;

// Each row by its row id: "NUMBER name date".
using Rows = std::map<long long, std::string>;

// Dishes A, B and C numbered 1, 2, 3 (row ids 1, 2, 3), listed, the cursor on A.
class Ledger : public testing_support::OtherWriterLedger {
 public:
  Ledger() {
    // A and B have a history, both are marked, A is on a day of the plan: whatever a write
    // to the wrong dish would add or take away beside MN shows.
    OtherWrites("INSERT INTO COOKED VALUES (1, '1991-01-11'), (2, '1992-02-12');"
                "INSERT INTO MARKED VALUES (1), (2); INSERT INTO PLAN VALUES ('2000-01-02', 1)");
  }
  Rows Read() {
    Rows rows;
    for (const std::string& r : OtherReads("SELECT rowid || ' ' || NUMBER || ' ' || rtrim(CAST(MIZORAN AS TEXT)) || "
                                           "' ' || CAST(HIZUKE AS TEXT) FROM MN")) {
      const size_t space = r.find(' ');
      rows[std::stoll(r.substr(0, space))] = r.substr(space + 1);
    }
    return rows;
  }
};

std::vector<tui::KeyConsole::Key> Keys(const std::vector<std::string>& keys) {
  std::vector<tui::KeyConsole::Key> out;
  for (const auto& k : keys) out.push_back({k});
  return out;
}

TEST(OtherWriter, ModifyDateAndDeleteWriteTheRowTheyReadOrNothing) {
  struct Command {
    const char* what;
    std::vector<std::string> keys;  // the other program writes at kOtherWrites; a last RET
                                    // acknowledges a refusal
    std::function<void(session::Program&)> run;
    std::optional<std::string> row1_after;  // what a save leaves in row 1 (nullopt: deleted)
  };
  std::vector<std::string> modify = {key::Special(key::kClr), "X", kOtherWrites};
  modify.insert(modify.end(), 13, kRet);  // name to memo; then the save
  modify.push_back(kRet);
  const Command commands[] = {
      {"modify", modify, ModifyDish, "1 X       "},
      {"date", {"9", "3", "0", "5", "1", "2", kOtherWrites, kRet, kRet}, EnterLastCooked, "1 A 930512"},
      {"delete", {kOtherWrites, kRet, kRet}, browse::DeleteDish, std::nullopt},
      {"cooked today", {kOtherWrites, kRet, kRet}, CookedToday, "1 A 000101"},
  };
  struct Change {
    const char* what;
    const char* sql;
    bool refused;
  } const changes[] = {
      {"renumbered", "UPDATE MN SET NUMBER = 4 - NUMBER", true},
      {"renamed", "UPDATE MN SET MIZORAN = CAST('Z' AS BLOB) WHERE rowid = 1", true},
      {"deleted", "DELETE FROM MN WHERE rowid = 1", true},
      // The name as another tool stores it (TEXT, unpadded) reads as the name shown.
      {"name stored as text", "UPDATE MN SET MIZORAN = 'A' WHERE rowid = 1", false},
      {"another dish renumbered", "UPDATE MN SET NUMBER = 7 WHERE rowid = 3", false},
  };
  const std::string refusal = J(u8"[RET:確認] 他で変更されたため保存しません.");
  for (const Command& c : commands) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(c.what) + ", " + change.what);
      Ledger l;
      Rows changed;
      std::vector<std::string> sides;
      l.con.other = [&] {
        l.OtherWrites(change.sql);
        changed = l.Read();
        sides = l.Sides();
      };
      l.con.Type(Keys(c.keys));
      c.run(l.p);
      Rows after = l.Read();
      EXPECT_EQ(l.con.Showed(refusal), change.refused);
      if (change.refused) {
        // Not a day of the history, not a mark, not a plan entry: nothing was written.
        EXPECT_EQ(after, changed);
        EXPECT_EQ(l.Sides(), sides);
        // The list is built anew from the table.
        EXPECT_EQ(l.p.list.count(), static_cast<int>(after.size()));
        continue;
      }
      if (c.row1_after) {
        EXPECT_EQ(after[1], *c.row1_after);
      } else {
        EXPECT_EQ(after.count(1), 0u);
      }
      after.erase(1);
      changed.erase(1);
      EXPECT_EQ(after, changed);
    }
  }
}

// Another program renumbers, renames or deletes dishes after the list was drawn and before
// the key: the number under the cursor may now be another dish's, or no dish's (a mark left
// under it would fall to whichever dish takes that number next). Each command acts on the
// dish the screen shows or on none, and leaves every table as the other program left it.
TEST(OtherWriter, EveryKeyActsOnTheDishShownOrOnNone) {
  const std::string del = key::Special(key::kDel);
  struct Command {
    const char* what;
    std::function<void(session::Program&)> run;
    std::vector<std::string> keys;  // a last RET acknowledges the refusal
    bool after_opening;             // the other program writes once the command has begun
  };
  const Command commands[] = {
      {"F6", CookedToday, {kRet}, false},
      {"date entry", EnterLastCooked, {kRet}, false},
      {"space", browse::ToggleMark, {kRet}, false},
      {"F7", ShowCookingHistory, {kRet}, false},
      // The window shows A's dates; the change comes before the DEL of the newest.
      {"F7 DEL", ShowCookingHistory, {kOtherWrites, del, kRet, kRet}, true},
      {"modify", ModifyDish, {kRet}, false},
      {"delete", browse::DeleteDish, {kRet}, false},
  };
  const std::string changed = J(u8"[RET:確認] 他で変更されたため保存しません.");
  const std::string gone = J(u8"[RET:確認] 他で削除された献立です. 一覧を作り直します.");
  struct Change {
    const char* what;
    const char* sql;
    const std::string& message;
  } const changes[] = {
      {"swapped", "UPDATE MN SET NUMBER = 3 - NUMBER WHERE NUMBER IN (1, 2)", changed},
      {"renamed", "UPDATE MN SET MIZORAN = CAST('Z' AS BLOB) WHERE NUMBER = 1", changed},
      {"deleted", "DELETE FROM MN WHERE NUMBER = 1", gone},
  };
  for (const Command& c : commands) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(c.what) + ", " + change.what);
      Ledger l;
      l.con.other = [&] { l.OtherWrites(change.sql); };
      if (!c.after_opening) l.OtherWrites(change.sql);
      const Rows rows = c.after_opening ? Rows{} : l.Read();
      const std::vector<std::string> sides = l.Sides();
      l.con.Type(Keys(c.keys));
      c.run(l.p);
      if (!c.after_opening) {
        EXPECT_EQ(l.Read(), rows);
      }
      EXPECT_EQ(l.Sides(), sides);
      EXPECT_TRUE(l.con.Showed(change.message));
      EXPECT_FALSE(l.con.keys_left());
      // The list is built anew from the table, the cursor on a dish the table holds.
      EXPECT_EQ(l.p.list.count(), static_cast<int>(l.Read().size()));
      l.p.table->FindByNumber(l.p.list.current_number());
      ASSERT_FALSE(l.p.table->AtEnd());
      EXPECT_EQ(l.p.table->Read().mizoran, l.p.detail.name);
    }
  }
}

TEST(OtherWriter, ADishDeletedUnderTheCursorRebuildsTheList) {
  const std::string gone = J(u8"[RET:確認] 他で削除された献立です. 一覧を作り直します.");
  {
    SCOPED_TRACE("list screen");
    Ledger l;
    l.OtherWrites("DELETE FROM MN WHERE NUMBER = 2");
    l.con.Type(Keys({kRet}));
    browse::CursorDown(l.p);
    EXPECT_TRUE(l.con.Showed(gone));
    EXPECT_EQ(l.p.list.numbers(), (std::vector<int>{1, 3}));
    EXPECT_EQ(l.p.list.current_number(), 3);
    EXPECT_EQ(l.p.detail.name.substr(0, 2), "C ");
    EXPECT_EQ(l.p.record_count, 2);
  }
  {
    // ↓ in the form moves the list onto the vanished dish: the fields being typed stay.
    SCOPED_TRACE("entry form");
    Ledger l;
    l.con.other = [&] { l.OtherWrites("DELETE FROM MN WHERE NUMBER = 2"); };
    std::vector<std::string> keys = {key::Special(key::kClr), "X", kOtherWrites, key::Special(key::kDown), kRet};
    keys.insert(keys.end(), 13, kRet);
    l.con.Type(Keys(keys));
    ModifyDish(l.p);
    EXPECT_TRUE(l.con.Showed(gone));
    EXPECT_EQ(l.Read(), (Rows{{1, "1 X       "}, {3, "3 C       "}}));
  }
}

// Another program keeping the database locked past the store's wait (an open transaction in
// the sqlite3 shell) does not end the run with the typed dish lost: the save asks, RET tries
// again, ESC gives the save up. Each case waits out the store's 5 seconds once.
TEST(OtherWriter, ALockedDatabaseAsksBeforeTheTypedDishIsGivenUp) {
  const std::string ask = J(u8"データベースが他で使用中です. もう一度書き込みますか.");
  {
    SCOPED_TRACE("date entry, tried again");
    Ledger l;
    bool holding = false;
    l.con.other = [&] {
      l.OtherWrites(holding ? "COMMIT" : "BEGIN IMMEDIATE");
      holding = !holding;
    };
    // The lock is taken before the date is accepted and let go while the question waits.
    l.con.Type(Keys({"9", "3", "0", "5", "1", "2", kOtherWrites, kRet, kOtherWrites, kRet}));
    EnterLastCooked(l.p);
    EXPECT_TRUE(l.con.Showed(ask));
    EXPECT_EQ(l.Read()[1], "1 A 930512");
  }
  {
    // F6 writes as the date entry does, and asks the same way.
    SCOPED_TRACE("cooked today, tried again");
    Ledger l;
    bool holding = false;
    l.con.other = [&] {
      l.OtherWrites(holding ? "COMMIT" : "BEGIN IMMEDIATE");
      holding = !holding;
    };
    l.con.Type(Keys({kOtherWrites, kRet, kOtherWrites, kRet}));
    CookedToday(l.p);
    EXPECT_TRUE(l.con.Showed(ask));
    EXPECT_EQ(l.Read()[1], "1 A 000101");
    EXPECT_EQ(l.Sides(), (std::vector<std::string>{"COOKED 1 1991-01-11", "COOKED 1 2000-01-01", "COOKED 2 1992-02-12",
                                                   "MARKED 2"}));
  }
  {
    SCOPED_TRACE("modify, given up");
    Ledger l;
    l.con.other = [&] { l.OtherWrites("BEGIN IMMEDIATE"); };
    std::vector<std::string> keys = {key::Special(key::kClr), "X", kOtherWrites};
    keys.insert(keys.end(), 13, kRet);
    keys.push_back(key::kEsc);
    l.con.Type(Keys(keys));
    ModifyDish(l.p);
    EXPECT_TRUE(l.con.Showed(ask));
    l.OtherWrites("ROLLBACK");
    EXPECT_EQ(l.Read()[1], "1 A       ");
  }
}

}  // namespace
}  // namespace edit
