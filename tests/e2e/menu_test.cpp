// The pull-down menus: switching, reopening on the entry used last, running an entry by RET,
// letter or space, GRPH, the marked title on the menu bar, and every entry in a real terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <thread>

#include "e2e/e2e.h"
#include "e2e/tmux.h"

namespace e2e {
namespace {

// The menu window's title bar stands on row 4: " [F2:表示]" and so on.
std::string OpenMenu(const Snapshot& s) {
  const std::string row = s.Row(4);
  const size_t at = row.find("[F"), end = row.find(']', at);
  return at == std::string::npos || end == std::string::npos ? "" : row.substr(at + 1, end - at - 1);
}

// The list row of the open menu under the cursor bar (1 for row 5), 0 for none. The bar is
// dark letters on yellow.
int MenuCursor(const Snapshot& s) {
  for (int r = 5; r <= 16; ++r)
    if (s.colours[static_cast<size_t>(r - 1)].substr(2 * 9, 2) == "ky") return r - 4;
  return 0;
}

TEST(Menu, SwitchingWithArrowsFunctionKeysAndDigits) {
  Folder f;
  Result run = f.Script(
      "<F1> <SNAP> <LEFT> <SNAP> <RIGHT> <SNAP> \"3\" <SNAP> <F2> <SNAP> <RIGHT> <RIGHT> <RIGHT> <SNAP> <ESC> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> expected = {"F1:献立", "F4:補助", "F1:献立", "F3:保守",
                                             "F2:表示", "F1:献立", ""};
  ASSERT_EQ(run.snaps.size(), expected.size() + 1);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(OpenMenu(run.snaps[i]), expected[i]) << "snap " << i + 1;
  // The frame of every menu starts at row 4, column 5, as wide as its labels plus 4.
  EXPECT_EQ(run.snaps[0].Row(5), "    █A│ 献立ﾃﾞｰﾀ入力 [INS] █");
  EXPECT_EQ(run.snaps[3].Row(5), "    █A│ ｼﾞｬﾝﾙ保守 █");
  // Closed with ESC: the list screen as before, with its own help line.
  EXPECT_EQ(run.snaps.back().Row(24).rfind("  [↑][↓]:選択", 0), 0u);
}

TEST(Menu, ReopensOnTheEntryUsedLastAndGrphOpensTheMenuUsedLast) {
  Folder f;
  Result run = f.Script(
      "<F3> <DOWN> <DOWN> <ESC> <SNAP> <GRPH> <SNAP> <UP> <F4> <SNAP> <RIGHT> <ESC> <GRPH> <SNAP>",
      {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(OpenMenu(run.snaps[0]), "");
  // GRPH after ESC in the F3 menu opens it again, on entry 3.
  EXPECT_EQ(OpenMenu(run.snaps[1]), "F3:保守");
  EXPECT_EQ(MenuCursor(run.snaps[1]), 3);
  EXPECT_EQ(run.snaps[1].Row(24), " 材料の登録/修正/削除します.");
  // Switching leaves each menu on its own entry; F4 was never used, so it opens on entry 1.
  EXPECT_EQ(OpenMenu(run.snaps[2]), "F4:補助");
  EXPECT_EQ(MenuCursor(run.snaps[2]), 1);
  // The menu left by ESC, F1 reached from F4, is the one GRPH opens next.
  EXPECT_EQ(OpenMenu(run.snaps[3]), "F1:献立");
}

TEST(Menu, LetterRetAndSpaceRunTheirEntry) {
  struct Case {
    const char* keys;
    const char* question;  // row 24 while the command asks
  };
  const Case cases[] = {
      {"<F1> \"C\"", "削除してもいいですか."},             // the letter runs at once, without RET
      {"<F1> <DOWN> <DOWN> <SPACE>", "削除してもいいですか."},  // the space bar acts as RET
      {"<F1> <UP> <RET>", "終了してもいいですか."},          // ↑ on entry 1 wraps to entry 5
  };
  for (const Case& c : cases) {
    Folder f;
    f.Dishes({MakeDish(1, "肉じゃが", "和食")});
    Result run = f.Script(std::string(c.keys) + " <SNAP> <ESC> <SNAP>");
    ASSERT_EQ(run.status, 0) << c.keys << run.err;
    EXPECT_NE(run.snaps[0].Row(24).find(c.question), std::string::npos) << c.keys;
    EXPECT_EQ(OpenMenu(run.snaps[0]), "") << c.keys;  // no window stays open under a command
    EXPECT_EQ(run.snaps[1].Row(3).substr(0, 7), "    1. ") << c.keys;  // declined: nothing lost
  }
}

TEST(Menu, TheOpenMenuIsMarkedOnTheMenuBar) {
  Folder f;
  Result run = f.Script("<F2> <SNAP> <ESC> <SNAP>", {}, "2026-12-20 10:00:00", true);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string marked = run.snaps[0].colours[0], plain = run.snaps[1].colours[0];
  auto cells = [](const std::string& row, int from, int to) { return row.substr(2 * (from - 1), 2 * (to - from + 1)); };
  auto repeat = [](const std::string& pair, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += pair;
    return s;
  };
  // "[menu]" is always black on white; the F2 field, columns 18 to 26, only while F2 is open.
  EXPECT_EQ(cells(marked, 2, 7), repeat("kw", 6));
  EXPECT_EQ(cells(marked, 18, 26), repeat("kw", 9));
  EXPECT_EQ(cells(marked, 9, 17), repeat("wk", 9));
  EXPECT_EQ(cells(marked, 27, 43), repeat("wk", 17));
  EXPECT_EQ(cells(plain, 2, 7), repeat("kw", 6));
  EXPECT_EQ(cells(plain, 8, 44), repeat("wk", 37));
  EXPECT_EQ(run.snaps[0].Row(1), run.snaps[1].Row(1));
}

TEST(Menu, EntryWithoutHelpKeepsRowTwentyFourBlank) {
  Folder f;
  Result run = f.Script("<F4> <DOWN> <SNAP> <DOWN> <SNAP>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.snaps[0].Row(24), " ＣＳＶ形式のデータを入力します.");
  EXPECT_EQ(run.snaps[1].Row(24), "");
}

// The tmux key for a script token: "<F1>" is F1, "\"A\"" the letter A.
std::string TmuxKey(const std::string& token) {
  static const std::pair<const char*, const char*> names[] = {
      {"<F1>", "F1"},         {"<F2>", "F2"},       {"<F3>", "F3"},     {"<F4>", "F4"},
      {"<ESC>", "Escape"},    {"<RET>", "Enter"},   {"<DOWN>", "Down"}, {"<UP>", "Up"},
      {"<GRPH>", "F12"},      {"<SPACE>", "Space"},
  };
  for (const auto& [script, tmux] : names)
    if (token == script) return tmux;
  return "-l " + token.substr(1, token.size() - 2);
}

// Every entry of every menu once in a real terminal, each opened by its letter and left again:
// after every key the terminal shows what the script mode shows.
TEST(Menu, EveryEntryRunsInARealTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  // The script and the terminal each start from a folder of their own: the walk sorts the table.
  auto fill = [](Folder& f) {
    f.Dishes({MakeDish(2, "筑前煮", "和食", "家庭料理", 14, 40, 250, {"鶏肉", "にんじん"}, "261201"),
              MakeDish(1, "麻婆豆腐", "中華", "家庭料理", 40, 25, 320, {"豆腐"})});
    f.WriteSjisLines("MIZORAN.JAN", {"和食", "中華"});
    f.WriteSjisLines("MIZORAN.BOO", {"家庭料理"});
    f.WriteSjisLines("MIZORAN.ZAI", {"鶏肉", "豆腐"});
  };
  Folder f, terminal;
  fill(f);
  fill(terminal);
  const std::vector<std::string> tokens = {
      // F1: new and modify (left at once), delete and exit (declined), sort.
      "<F1>", "\"A\"", "<ESC>", "<F1>", "\"B\"", "<ESC>", "<F1>", "\"C\"", "<ESC>",
      "<F1>", "\"D\"", "<F1>", "\"E\"", "<ESC>",
      // F2: the four conditions chosen and left, the five clearings.
      "<F2>", "\"A\"", "<ESC>", "<F2>", "\"B\"", "<ESC>", "<F2>", "\"C\"", "<ESC>",
      "<F2>", "\"D\"", "<ESC>", "<F2>", "\"E\"", "<F2>", "\"F\"", "<F2>", "\"G\"",
      "<F2>", "\"H\"", "<F2>", "\"I\"",
      // F3: the three maintenance screens.
      "<F3>", "\"A\"", "<ESC>", "<F3>", "\"B\"", "<ESC>", "<F3>", "\"C\"", "<ESC>",
      // F4: date, CSV in and out, settings; then GRPH reopens F4 on its settings entry.
      "<F4>", "\"A\"", "<ESC>", "<F4>", "\"B\"", "<ESC>", "<F4>", "\"C\"", "<ESC>",
      "<F4>", "\"D\"", "<ESC>", "<GRPH>", "<ESC>",
  };
  std::string script = "<SNAP>";
  for (const std::string& t : tokens) script += " " + t + " <SNAP>";
  Result run = f.Script(script);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.snaps.size(), tokens.size() + 2);

  Tmux tmux(terminal.path());
  for (size_t i = 0; i <= tokens.size(); ++i) {
    if (i > 0) {
      // A key that leaves the screen as it was gives nothing to wait for; it is given time
      // so that the next key is not read as part of an escape sequence.
      if (run.snaps[i].rows == run.snaps[i - 1].rows) std::this_thread::sleep_for(std::chrono::milliseconds(300));
      tmux.Keys(TmuxKey(tokens[i - 1]));
    }
    const Snapshot& want = run.snaps[i];
    auto same = [&](const std::vector<std::string>& rows) {
      for (int r = 1; r <= 25; ++r)
        if (r != 16 && rows[static_cast<size_t>(r - 1)] != AsTerminalShows(want.rows[static_cast<size_t>(r - 1)]))
          return false;
      return true;
    };
    const std::vector<std::string> seen = tmux.WaitUntil(same);
    if (!same(seen)) {
      std::string both;
      for (int r = 1; r <= 25; ++r)
        both += seen[static_cast<size_t>(r - 1)] + "\n" + AsTerminalShows(want.rows[static_cast<size_t>(r - 1)]) + "\n";
      FAIL() << "after key " << i << " (" << (i ? tokens[i - 1] : "start") << "), terminal then script:\n" << both;
    }
  }
}

}  // namespace
}  // namespace e2e
