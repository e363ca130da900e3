// The real terminal under tmux: the same screen as the script mode, the PC keys, and exit.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <thread>

#include "e2e/e2e.h"
#include "e2e/tmux.h"
#include "support/vt_screen.h"

namespace e2e {
namespace {

// Row 16's clock is the real one: its time is left out of a comparison.
std::vector<std::string> WithoutTime(std::vector<std::string> rows) {
  const size_t at = rows[15].find("[Date:");
  if (at != std::string::npos) rows[15].replace(at + 6, 19, "YYYY-MM-DD HH:MM:SS");
  return rows;
}

// Waits for the terminal to show the script mode's screen and compares the two whole: a
// terminal of 24 rows leaves row 25 empty.
void ExpectSameScreen(Tmux& tmux, const Snapshot& snap, const char* what, int rows = 25) {
  std::vector<std::string> want(25);
  for (int r = 0; r < rows; ++r) want[static_cast<size_t>(r)] = AsTerminalShows(snap.rows[static_cast<size_t>(r)]);
  want = WithoutTime(want);
  const auto shown = tmux.WaitUntil([&](const std::vector<std::string>& screen) { return WithoutTime(screen) == want; });
  EXPECT_EQ(WithoutTime(shown), want) << what;
}

// The whole screen (25 rows, trailing blanks dropped) as the terminal showed it first with
// text on a row, the program's output read back through an xterm of that many rows; none
// when no row ever held it. The screen is looked at before each escape sequence.
std::vector<std::string> FirstScreenShowing(const std::string& output, int rows, const std::string& text) {
  testing_support::VtScreen term(rows, 80);
  for (size_t at = 0; at < output.size();) {
    const size_t next = output.find('\x1b', at + 1);
    const size_t end = next == std::string::npos ? output.size() : next;
    term.Feed(std::string_view(output).substr(at, end - at));
    at = end;
    std::vector<std::string> shown(25);
    bool showing = false;
    for (int r = 1; r <= rows; ++r) {
      std::string& row = shown[static_cast<size_t>(r - 1)] = term.RowText(r);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      showing |= row.find(text) != std::string::npos;
    }
    if (showing) return shown;
  }
  return {};
}

// The start-up screen while the dish list is read: its notice on the last row the terminal
// shows, where it is seen.
void ExpectStartUpNotice(const std::string& output, int rows) {
  std::vector<std::string> want(25);
  want[0] = "                        『晩餐帳簿』 v1.00  for PC-9801";
  want[2] = "                                》起動処理中《";
  want[static_cast<size_t>(rows - 1)] = "                        [データ読込み中] お待ちください.";
  EXPECT_EQ(FirstScreenShowing(output, rows, want[static_cast<size_t>(rows - 1)]), want) << "80 x " << rows;
}

// 80 x 25: every screen as the script mode draws it, the start-up notice on row 25.
TEST(Terminal, ShowsTheScriptModeScreenAndTakesThePcKeys) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  Folder f;
  std::vector<store::Dish> dishes;
  for (int i = 1; i <= 30; ++i)
    dishes.push_back(MakeDish(i, "料理" + std::to_string(i), i % 2 ? "和食" : "洋食", "家庭料理", i, 10, 100 * i));
  f.Dishes(dishes);
  Result script = f.Script("<SNAP> <DOWN> <SNAP> <ROLLUP> <SNAP> <S-ROLLDOWN> <SNAP> <S-ROLLUP> <SNAP> <ESC> <SNAP>");
  ASSERT_EQ(script.status, 0) << script.err;

  // The pipe is in place before the program starts, so it sees the start-up screens.
  Tmux tmux(f.path(), "sleep 1;");
  tmux.PipeOutput(f.dir().File("output"));
  ExpectSameScreen(tmux, script.snaps[0], "start");
  ExpectStartUpNotice(f.dir().Read("output"), 25);
  const std::string pairs[][2] = {{"Down", "after Down"}, {"NPage", "after Page Down"},
                                  {"S-PPage", "after Shift+Page Up"}, {"C-NPage", "after Ctrl+Page Down"}};
  for (size_t i = 0; i < std::size(pairs); ++i) {
    tmux.Keys(pairs[i][0]);
    ExpectSameScreen(tmux, script.snaps[i + 1], pairs[i][1].c_str());
  }
  tmux.Keys("Escape");
  ExpectSameScreen(tmux, script.snaps[5], "exit question");
  tmux.Keys("Enter");
  for (int i = 0; i < 200 && tmux.Alive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(tmux.Alive()) << "the program did not end";
  EXPECT_TRUE(f.dir().Exists("MIZORAN.CFG"));
}

bool Contains(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& r : rows)
    if (r.find(text) != std::string::npos) return true;
  return false;
}

// The usual default window, 80 x 24: rows 1 to 24 as on 25 rows (menu bar, list, detail area,
// help line), row 25 with the title left out, and the keys act. The start-up notice is shown
// on row 24, where it is seen.
TEST(Terminal, EightyByTwentyFourShowsEverythingButTheTitle) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  Folder f;
  std::vector<store::Dish> dishes;
  for (int i = 1; i <= 20; ++i) dishes.push_back(MakeDish(i, "料理" + std::to_string(i), "和食", "家庭料理", i));
  f.Dishes(dishes);
  Result script = f.Script("<SNAP> <DOWN> <ROLLUP> <SNAP> <ESC> <SNAP>");
  ASSERT_EQ(script.status, 0) << script.err;

  // The pipe is in place before the program starts, so it sees the start-up screens.
  Tmux tmux(f.path(), "sleep 1;", "", 24);
  tmux.PipeOutput(f.dir().File("output"));
  ExpectSameScreen(tmux, script.snaps[0], "start", 24);
  ExpectStartUpNotice(f.dir().Read("output"), 24);
  tmux.Keys("Down");
  tmux.Keys("NPage");
  ExpectSameScreen(tmux, script.snaps[1], "Down, Page Down", 24);
  tmux.Keys("Escape");
  ExpectSameScreen(tmux, script.snaps[2], "exit question", 24);
  tmux.Keys("Enter");
  EXPECT_TRUE(tmux.Ended());
}

TEST(Terminal, BelowEightyByTwentyFourANoticeAsksForMore) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが")});
  Tmux tmux(f.path(), "", "", 23);
  const std::string notice = "端末を 80×24 以上に広げてください (いま 80×23)";
  EXPECT_TRUE(Contains(tmux.WaitUntil([&](const auto& r) { return Contains(r, notice); }), notice));
  tmux.Resize(80, 24);
  EXPECT_TRUE(Contains(tmux.WaitUntil([](const auto& r) { return Contains(r, "DataFile:"); }), "DataFile:"));
}

// Too small a terminal shows only a notice; a key typed then must not act on the screen
// nobody sees (Delete and Enter would delete a dish without the question being read).
TEST(Terminal, KeysAreIgnoredWhileTheTerminalIsTooSmall) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが"), MakeDish(2, "親子丼"), MakeDish(3, "カレー")});
  Tmux tmux(f.path());
  const std::string counts = "[   3/   3]";
  ASSERT_TRUE(Contains(tmux.WaitUntil([&](const auto& rows) { return Contains(rows, counts); }), counts));
  tmux.Resize(79, 24);
  const std::string notice = "80×24";
  ASSERT_TRUE(Contains(tmux.WaitUntil([&](const auto& rows) { return Contains(rows, notice); }), notice));
  tmux.Keys("DC");
  tmux.Keys("Enter");
  tmux.Keys("Down");
  tmux.Resize(80, 25);
  const auto rows = tmux.WaitUntil([&](const auto& r) { return Contains(r, "DataFile:"); });
  EXPECT_TRUE(Contains(rows, counts)) << rows[15];
  EXPECT_FALSE(Contains(rows, "削除してもいいですか")) << rows[23];
  EXPECT_EQ(rows[2].substr(0, 7), "    1. ") << "the cursor stays on the first dish";
  EXPECT_NE(rows[18].find("肉じゃが"), std::string::npos) << rows[18];
  tmux.Keys("Escape");
  tmux.Keys("Enter");
  EXPECT_TRUE(tmux.Ended());
}

bool DetailShows(const std::vector<std::string>& rows, const std::string& name) {
  return rows[18].find(name) != std::string::npos;
}

// Ctrl+\ (the quit character) would end the run on the spot and Ctrl+S (flow control) stop
// the screen until Ctrl+Q: both arrive as keys that do nothing, and the next key acts.
TEST(Terminal, CtrlBackslashAndCtrlSAreOrdinaryKeys) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが"), MakeDish(2, "親子丼"), MakeDish(3, "カレー")});
  Tmux tmux(f.path());
  ASSERT_TRUE(DetailShows(tmux.WaitUntil([](const auto& r) { return DetailShows(r, "肉じゃが"); }), "肉じゃが"));
  tmux.Keys("'C-\\'");  // 0x1C
  tmux.Keys("Down");
  EXPECT_TRUE(DetailShows(tmux.WaitUntil([](const auto& r) { return DetailShows(r, "親子丼"); }), "親子丼"));
  tmux.Keys("C-s");  // 0x13
  tmux.Keys("Down");
  EXPECT_TRUE(DetailShows(tmux.WaitUntil([](const auto& r) { return DetailShows(r, "カレー"); }), "カレー"));
  EXPECT_TRUE(tmux.Alive());
  tmux.Keys("Escape");
  tmux.Keys("Enter");
  EXPECT_TRUE(tmux.Ended());
}

// The user's own terminal settings (quit character, flow control) are theirs again while the
// program is suspended and after it ends; on resume the program's come back.
TEST(Terminal, SuspensionAndExitGiveTheUsersTerminalSettingsBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが"), MakeDish(2, "親子丼")});
  Tmux tmux(Tmux::Shell{}, f.path());
  auto shell = [&](const std::string& command, const std::string& file) {
    tmux.Keys("-l '" + command + " > " + file + "'");
    tmux.Keys("Enter");
    tmux.WaitUntil([&](const auto&) { return f.dir().Exists(file) && !f.dir().Read(file).empty(); });
    return f.dir().Read(file);
  };
  const std::string before = shell("stty -a", "before.txt");
  ASSERT_NE(before.find("quit = ^\\;"), std::string::npos) << before;
  ASSERT_NE(before.find(" ixon"), std::string::npos) << before;

  tmux.Keys("-l '\"$BANSAN\"'");
  tmux.Keys("Enter");
  ASSERT_TRUE(DetailShows(tmux.WaitUntil([](const auto& r) { return DetailShows(r, "肉じゃが"); }), "肉じゃが"));
  tmux.Keys("C-z");
  ASSERT_TRUE(Contains(tmux.WaitUntil([](const auto& r) { return Contains(r, "Stopped"); }), "Stopped"));
  EXPECT_EQ(shell("stty -a", "suspended.txt"), before);
  tmux.Keys("-l fg");
  tmux.Keys("Enter");
  ASSERT_TRUE(Contains(tmux.WaitUntil([](const auto& r) { return Contains(r, "DataFile:"); }), "DataFile:"));
  tmux.Keys("'C-\\'");
  tmux.Keys("Down");
  EXPECT_TRUE(DetailShows(tmux.WaitUntil([](const auto& r) { return DetailShows(r, "親子丼"); }), "親子丼"))
      << "Ctrl+\\ after the resume";
  tmux.Keys("Escape");
  tmux.Keys("Enter");
  EXPECT_FALSE(Contains(tmux.WaitUntil([](const auto& r) { return !Contains(r, "DataFile:"); }), "DataFile:"));
  EXPECT_EQ(shell("stty -a", "after.txt"), before);
}

// Started as a terminal's own command (no shell with job control above it), the program is
// never stopped by Ctrl+Z, yet curses leaves the screen and comes back to a blank one: the
// whole screen must be drawn again, not only what changes next.
TEST(Terminal, CtrlZWithoutJobControlRedrawsTheScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが"), MakeDish(2, "親子丼")});
  Tmux tmux(f.path());
  ASSERT_TRUE(DetailShows(tmux.WaitUntil([](const auto& r) { return DetailShows(r, "肉じゃが"); }), "肉じゃが"));
  tmux.Keys("C-z");
  const auto rows = tmux.WaitUntil([](const auto& r) { return Contains(r, "DataFile:") && DetailShows(r, "肉じゃが"); });
  EXPECT_TRUE(Contains(rows, "DataFile:")) << "the status line is not drawn again after Ctrl+Z";
  EXPECT_TRUE(DetailShows(rows, "肉じゃが")) << "the detail is not drawn again after Ctrl+Z";
  EXPECT_TRUE(tmux.Alive());
  tmux.Keys("Escape");
  tmux.Keys("Enter");
  EXPECT_TRUE(tmux.Ended());
}

// A quit or terminate signal sent from elsewhere ends the run as a hang-up does: the
// terminal is given back, the database closed (no journal left), status 128 + the signal.
TEST(Terminal, QuitAndTerminateSignalsEndTheRunCleanly) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const int sig : {SIGQUIT, SIGTERM}) {
    Folder f;
    f.Dishes({MakeDish(1, "肉じゃが")});
    Tmux tmux(f.path(), "", "; echo $? > status; sleep 20");
    ASSERT_TRUE(DetailShows(tmux.WaitUntil([](const auto& r) { return DetailShows(r, "肉じゃが"); }), "肉じゃが"));
    const int pid = tmux.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, sig), 0);
    const auto rows = tmux.WaitUntil([&](const auto&) { return f.dir().Exists("status"); });
    EXPECT_EQ(f.dir().Read("status"), std::to_string(128 + sig) + "\n") << sig;
    EXPECT_FALSE(Contains(rows, "DataFile:")) << "the program's screen is still shown, signal " << sig;
    EXPECT_FALSE(f.dir().Exists("MIZORAN.MIZ-journal")) << sig;
    EXPECT_FALSE(f.dir().Exists("MIZORAN.MIZ-wal")) << sig;
  }
}

// Input that ends (a closed pipe, /dev/null) ends the program as a hang-up does, instead of
// waiting on a key that never comes at full speed.
TEST(Terminal, EndOfInputEndsTheProgramAsAHangUp) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが")});
  {
    Tmux tmux(f.path(), "", " < /dev/null; echo $? > status");
    EXPECT_TRUE(tmux.Ended()) << "still running with input at its end";
  }
  EXPECT_EQ(f.dir().Read("status"), "129\n");
  EXPECT_FALSE(f.dir().Exists("MIZORAN.CFG")) << "no exit command ran, so nothing is written";
}

// A terminal that cannot place the cursor (or one unknown here) cannot show the screen: the
// program says so in Japanese, naming TERM, and ends with status 1 before touching any file.
TEST(Terminal, RefusesATerminalThatCannotPlaceTheCursor) {
  for (const std::string term : {"dumb", "no-such-terminal-9"}) {
    Folder f;
    const std::string out = ShellOutput("cd '" + f.path() + "' && TERM=" + term +
                                    " ASAN_OPTIONS=detect_leaks=0 timeout 10 '" + BANSAN_BINARY +
                                    "' < /dev/null 2>&1; echo \"status $?\"");
    EXPECT_NE(out.find("TERM=" + term), std::string::npos) << out;
    EXPECT_NE(out.find("端末"), std::string::npos) << out;
    EXPECT_NE(out.find("status 1\n"), std::string::npos) << out;
    EXPECT_FALSE(f.dir().Exists("MIZORAN.MIZ")) << term;
  }
}

}  // namespace
}  // namespace e2e
