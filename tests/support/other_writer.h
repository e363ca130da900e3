// Another program (the sqlite3 shell) at work on the ledger while a command runs: a console
// whose keys mark the moment it writes, and a ledger of dishes A, B, C, ... numbered 1, 2, 3, ...
// (row ids the same) with that program's own connection to it.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "session/program.h"
#include "support/dish_fixture.h"
#include "support/key_console.h"
#include "support/temp_dir.h"
#include "tui/window.h"

namespace testing_support {

// Never a key of the commands tested: where it stands in the keys, the other program writes.
inline const std::string kOtherWrites = tui::key::Special(tui::key::kF1 + 9);

class OtherWriterConsole : public tui::KeyConsole {
 public:
  std::function<void()> other;
  std::string PollKey() override {
    std::string k = KeyConsole::PollKey();
    if (k != kOtherWrites) return k;
    other();
    return "";
  }
  // Whether row 24 showed the text at some poll.
  bool Showed(const std::string& sjis) const {
    for (const Seen& s : seen())
      if (tui::Cells(s.screen, 24, 1, 80).find(sjis) != std::string::npos) return true;
    return false;
  }
};

// The dishes listed on the list screen, the cursor on A. The console's clock stands at
// 2000-01-01 00:00.
class OtherWriterLedger {
 public:
  explicit OtherWriterLedger(int dishes = 3) {
    config::ApplyDefaults(p.settings);
    p.palette.Set("COLOR");
    p.windows.SetColours(tui::WindowColoursFor(p.palette));
    store::DishTable::Create(path_);
    p.table = std::make_unique<store::DishTable>(path_);
    for (int i = 1; i <= dishes; ++i) p.table->Insert(RawDish(i, std::string(1, char('A' + i - 1))));
    p.record_count = dishes;
    browse::BuildDishList(p, 24);
    browse::DrawListRows(p);
    sqlite3_open(path_.c_str(), &other_);
  }
  ~OtherWriterLedger() { sqlite3_close(other_); }
  OtherWriterLedger(const OtherWriterLedger&) = delete;
  OtherWriterLedger& operator=(const OtherWriterLedger&) = delete;

  void OtherWrites(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(other_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // The first column of a query's rows as text, read by the other program.
  std::vector<std::string> OtherReads(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(other_, sql.c_str(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(s, 0);
      rows.push_back(t != nullptr ? reinterpret_cast<const char*>(t) : "NULL");
    }
    sqlite3_finalize(s);
    return rows;
  }
  // Every row of the tables beside MN, as "TABLE column column".
  std::vector<std::string> Sides() {
    return OtherReads(
        "SELECT 'COOKED ' || NUMBER || ' ' || DAY FROM COOKED UNION ALL "
        "SELECT 'MARKED ' || NUMBER FROM MARKED UNION ALL "
        "SELECT 'PLAN ' || DAY || ' ' || NUMBER FROM PLAN ORDER BY 1");
  }

  TempDir dir{true};  // the master lists are read from the current folder
  OtherWriterConsole con;
  session::Program p{con};

 private:
  std::string path_ = dir.File("MIZORAN.MIZ");
  sqlite3* other_ = nullptr;
};

}  // namespace testing_support
