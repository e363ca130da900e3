// The longest-not-cooked order (F5), cooked today (F6) and the cooking history (F7), with the
// history in the database as another tool reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e.h"
#include "store/dish_table.h"
#include "support/sqlite_shell.h"

namespace e2e {
namespace {

using testing_support::Rows;
using testing_support::RunSql;

const std::string kImport = "<F4> \"B\" ";
const std::string kExport = "<F4> \"C\" ";
const std::string kHelpLine = "  [↑][↓]:選択";

// The dish numbers on the list rows, top to bottom.
std::vector<int> Listed(const Snapshot& s) {
  std::vector<int> out;
  for (int r = 3; r <= 15; ++r) {
    const std::string row = s.Row(r);
    if (!row.empty()) out.push_back(std::stoi(row.substr(0, 5)));
  }
  return out;
}

// The name in the detail area: the dish under the cursor.
std::string CurrentName(const Snapshot& s) {
  const std::string row = s.Row(19);
  const std::string open = " 献立[";
  return row.substr(open.size(), row.find(' ', open.size()) - open.size());
}

std::string Db(Folder& f) { return f.dir().File("MIZORAN.MIZ"); }
std::vector<std::string> Cooked(Folder& f) { return Rows(Db(f), "SELECT NUMBER, DAY FROM COOKED ORDER BY 1, 2"); }
std::vector<std::string> Marked(Folder& f) { return Rows(Db(f), "SELECT NUMBER FROM MARKED ORDER BY 1"); }
std::string Hizuke(Folder& f, int number) {
  store::DishTable t(Db(f));
  t.FindByNumber(number);
  return t.Read().hizuke;
}

TEST(LongestAgoOrder, F5RebuildsUnderTheConditionAndBackWithItsMarkOnRowOne) {
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが", "和食", "", 0, 0, 0, {}, "261101"),
            MakeDish(2, "カレー", "洋食", "", 0, 0, 0, {}, "250505"),
            MakeDish(3, "筑前煮", "和食"),
            MakeDish(4, "親子丼", "和食", "", 0, 0, 0, {}, "991231"),
            MakeDish(5, "豚汁", "和食", "", 0, 0, 0, {}, "000101"),
            MakeDish(6, "煮魚", "和食", "", 0, 0, 0, {}, "261399"),
            MakeDish(7, "天ぷら", "和食", "", 0, 0, 0, {}, "930512"),
            MakeDish(8, "雑炊", "和食", "", 0, 0, 0, {}, "991231")});
  f.WriteSjisLines("MIZORAN.JAN", {"和食", "洋食"});
  Result run = f.Script("\"J\" <RET> <DOWN> <F5> <SNAP> <DOWN> <F5> <SNAP>", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  const Snapshot& on = run.snaps[0];
  // Dated dishes oldest first (1999-12-31 twice: by number), then the undated in number order.
  EXPECT_EQ(Listed(on), (std::vector<int>{7, 4, 8, 5, 1, 3, 6}));
  EXPECT_EQ(CurrentName(on), "天ぷら");
  EXPECT_TRUE(on.Row(1).ends_with("F4:補助" + std::string(26, ' ') + "ご無沙汰順")) << on.Row(1);
  EXPECT_EQ(on.rows[0].substr(on.rows[0].size() - 1), " ");  // column 80 stays blank
  const std::string& colours = on.colours[0];
  std::string bar;  // ten cells in the colours of the menu titles ("F1:献立")
  for (int i = 0; i < 10; ++i) bar += colours.substr(2 * 9, 2);
  EXPECT_EQ(colours.substr(2 * 69, 20), bar);
  const Snapshot& off = run.snaps[1];
  EXPECT_EQ(Listed(off), (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(CurrentName(off), "肉じゃが");
  EXPECT_EQ(off.Row(1).find("ご無沙汰順"), std::string::npos);
}

// Delete, F6, sort and renumber and the export in the longest-not-cooked order, with the
// history following the dishes.
TEST(LongestAgoOrder, DeleteCookedTodayRenumberAndExportKeepTheOrder) {
  Folder f;
  f.Dishes({MakeDish(1, "a", "", "", 0, 0, 0, {}, "261101"), MakeDish(2, "b", "", "", 0, 0, 0, {}, "250505"),
            MakeDish(3, "c"), MakeDish(4, "d", "", "", 0, 0, 0, {}, "991231")});
  RunSql(Db(f), "INSERT INTO COOKED VALUES (1, '2026-11-01'), (2, '2025-05-05'), (4, '1999-12-31');"
                "INSERT INTO MARKED VALUES (2), (4);");
  Result run = f.Script("<F5> <SNAP> <DOWN> <DEL> <RET> <SNAP> <F6> <RET> <SNAP> <CLR> <SNAP> " + kExport +
                        "<CLR> \"OUT.CSV\" <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Listed(run.snaps[0]), (std::vector<int>{4, 2, 1, 3}));
  // The entry after the deleted one takes its row; its history and mark went with it.
  EXPECT_EQ(Listed(run.snaps[1]), (std::vector<int>{4, 1, 3}));
  EXPECT_EQ(CurrentName(run.snaps[1]), "a");
  // A date changed moves nothing until the list is built again.
  EXPECT_EQ(Listed(run.snaps[2]), (std::vector<int>{4, 1, 3}));
  EXPECT_EQ(CurrentName(run.snaps[2]), "a");
  // Renumbered a=1, c=2, d=3 and built again in the same order: d (1999), a (today), c.
  EXPECT_EQ(Listed(run.snaps[3]), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(Cooked(f), (std::vector<std::string>{"1|2026-11-01", "1|2026-12-20", "3|1999-12-31"}));
  EXPECT_EQ(Marked(f), std::vector<std::string>{"3"});
  EXPECT_EQ(f.dir().Read("OUT.CSV"), "d,,,0,0,0,991231,,,,,,,\r\na,,,0,0,0,261220,,,,,,,\r\nc,,,0,0,0,,,,,,,,\r\n");
}

// New dishes and imported ones go at the end of the list in that order, as they do in number
// order; the import brings their dates into the history, and not the rows another tool left
// for their numbers.
TEST(LongestAgoOrder, ImportedAndNewDishesAreAppendedUntilTheNextBuild) {
  Folder f;
  f.Dishes({MakeDish(1, "a", "", "", 0, 0, 0, {}, "261101"), MakeDish(2, "b", "", "", 0, 0, 0, {}, "991231")});
  RunSql(Db(f), "INSERT INTO COOKED VALUES (3, '2001-01-01'); INSERT INTO MARKED VALUES (3);");
  f.dir().Write("IN.CSV", "x,,,0,0,0,900101,,,,,,,\r\ny,,,0,0,0,,,,,,,,\r\n");
  std::string fields;
  for (int i = 0; i < 13; ++i) fields += "<RET> ";
  Result run = f.Script("<F5> " + kImport + "<CLR> \"IN.CSV\" <RET> <SNAP> <INS> \"z\" " + fields +
                        "<ESC> <SNAP> <F5> <F5> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Listed(run.snaps[0]), (std::vector<int>{2, 1, 3, 4}));
  EXPECT_EQ(CurrentName(run.snaps[0]), "y");
  EXPECT_EQ(Listed(run.snaps[1]), (std::vector<int>{2, 1, 3, 4, 5}));
  EXPECT_EQ(Listed(run.snaps[2]), (std::vector<int>{3, 2, 1, 4, 5}));
  EXPECT_EQ(Cooked(f), (std::vector<std::string>{"3|1990-01-01"}));
  EXPECT_TRUE(Marked(f).empty());
}

TEST(CookedToday, RetSetsTodayClearsCheckAndTheMarkEscChangesNothing) {
  struct Case {
    const char* answer;
    const char* hizuke;
    int check;
    std::vector<std::string> cooked, marked;
  };
  const Case cases[] = {
      {"<RET>", "261220", 0, {"2|1993-05-12", "2|2026-12-20"}, {}},
      {"<ESC>", "930512", 5, {"2|1993-05-12"}, {"2"}},
  };
  for (const Case& c : cases) {
    Folder f;
    store::Dish d = MakeDish(2, "親子丼", "丼", "基本", 40, 20, 600, {"鶏肉"}, "930512", "三つ葉");
    d.check = 5;
    f.Dishes({MakeDish(1, "a"), d});
    RunSql(Db(f), "INSERT INTO COOKED VALUES (2, '1993-05-12'); INSERT INTO MARKED VALUES (2);");
    Result run = f.Script(std::string("<DOWN> <F6> <SNAP> ") + c.answer + " <SNAP>");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.snaps[0].Row(24).find("最終日を今日(261220)にしてもいいですか."), std::string::npos)
        << run.snaps[0].Row(24);
    store::DishTable t(Db(f));
    t.FindByNumber(2);
    store::Dish want = d;
    want.hizuke = c.hizuke;
    want.check = c.check;
    EXPECT_EQ(t.Read(), want) << c.answer;
    EXPECT_EQ(Cooked(f), c.cooked) << c.answer;
    EXPECT_EQ(Marked(f), c.marked) << c.answer;
    // The cursor stays on the dish, its row and the detail area showing the date.
    const Snapshot& s = run.snaps[1];
    EXPECT_EQ(CurrentName(s), "親子丼");
    EXPECT_TRUE(s.Row(4).ends_with(c.hizuke)) << s.Row(4);
    EXPECT_TRUE(s.Row(19).ends_with(std::string("最終[") + c.hizuke + "]")) << s.Row(19);
    EXPECT_EQ(s.Row(24).rfind(kHelpLine, 0), 0u);
  }
  Folder empty;
  empty.Dishes({});
  Result run = empty.Script("<F6> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(24).rfind(kHelpLine, 0), 0u);
}

// The window's rows between its sides: the dates shown.
std::vector<std::string> WindowDates(const Snapshot& s) {
  std::vector<std::string> out;
  for (int r = 5; r <= 17; ++r) {
    const std::string row = s.Row(r);
    const size_t at = row.find("█   ");
    if (at != std::string::npos) out.push_back(row.substr(at + std::string("█   ").size(), 10));
  }
  return out;
}

TEST(CookingHistory, HoldsTheDatesOfTheDateEntryF6AndTheImport) {
  Folder f;
  f.Dishes({MakeDish(1, "a"), MakeDish(2, "b")});
  f.dir().Write("IN.CSV", "c,,,0,0,0,010203,,,,,,,\r\nd,,,0,0,0,   512,,,,,,,\r\n");
  Result run = f.Script("<F7> <SNAP> <RET> <F4> <RET> \"930512\" <RET> <F6> <RET> <F7> <SNAP> <ESC> " + kImport +
                        "<CLR> \"IN.CSV\" <RET> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.snaps[0].Row(24).find("[RET:確認] 調理記録がありません."), std::string::npos) << run.snaps[0].Row(24);
  const Snapshot& w = run.snaps[1];
  EXPECT_EQ(WindowDates(w), (std::vector<std::string>{"2026-12-20", "1993-05-12"}));
  EXPECT_NE(w.Row(4).find(" [調理記録]     2 "), std::string::npos) << w.Row(4);
  // The window opens on the newest date.
  EXPECT_EQ(w.header.substr(0, 19), "=== snap 2 cursor 5");
  EXPECT_EQ(Cooked(f), (std::vector<std::string>{"1|1993-05-12", "1|2026-12-20", "3|2001-02-03"}));
}

// A dish copied with ← brings its date into the history, a new dish's and a changed one's
// alike; changing a dish, which leaves its date as it was, writes none. Once the copied date
// is in the history, F6 and a DEL of today's date fall back to it.
TEST(CookingHistory, ACopiedDateJoinsTheHistoryAModifiedOneAddsNothing) {
  Folder f;
  f.Dishes({MakeDish(1, "親子丼", "", "", 0, 0, 0, {}, "261101"), MakeDish(2, "カレー", "", "", 0, 0, 0, {}, "250505")});
  std::string fields;
  for (int i = 0; i < 13; ++i) fields += "<RET> ";
  // Changed as it was; then changed with カレー copied (↓ in the name field moves the list
  // onto it); then a new dish copied from カレー, highlighted now.
  Result run = f.Script("<RET> " + fields + "<RET> <DOWN> <LEFT> \"特製\" " + fields + "<INS> <LEFT> " +
                        fields + "<ESC> <UP> <UP> <F6> <RET> <F7> <DEL> <RET> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Hizuke(f, 1), "250505");
  EXPECT_EQ(Hizuke(f, 3), "250505");
  EXPECT_EQ(Cooked(f), (std::vector<std::string>{"1|2025-05-05", "3|2025-05-05"}));
}

TEST(CookingHistory, DelRemovesADateAndHizukeFallsBackToTheNewestLeft) {
  struct Case {
    const char* keys;
    const char* hizuke;
    std::vector<std::string> cooked;
  };
  const Case cases[] = {
      {"<F7> <DEL> <RET> <ESC>", "261101", {"1|2025-10-10", "1|2026-11-01"}},
      {"<F7> <DOWN> <DEL> <RET> <ESC>", "261220", {"1|2025-10-10", "1|2026-12-20"}},
      {"<F7> <DEL> <ESC> <ESC>", "261220", {"1|2025-10-10", "1|2026-11-01", "1|2026-12-20"}},
      {"<F7> <DEL> <RET> <DEL> <RET> <DEL> <RET>", "      ", {}},
  };
  for (const Case& c : cases) {
    Folder f;
    f.Dishes({MakeDish(1, "a", "", "", 0, 0, 0, {}, "261220")});
    RunSql(Db(f), "INSERT INTO COOKED VALUES (1, '2026-12-20'), (1, '2026-11-01'), (1, '2025-10-10')");
    Result run = f.Script(std::string(c.keys) + " <SNAP>");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Hizuke(f, 1), c.hizuke) << c.keys;
    EXPECT_EQ(Cooked(f), c.cooked) << c.keys;
    const Snapshot& s = run.snaps[0];
    EXPECT_TRUE(s.rows[2].substr(0, s.rows[2].size() - 2).ends_with(c.hizuke)) << c.keys << s.Row(3);
    EXPECT_TRUE(s.Row(19).ends_with(std::string("最終[") + c.hizuke + "]")) << c.keys;
  }
}

}  // namespace
}  // namespace e2e
