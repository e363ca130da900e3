// The real terminal under tmux: the same screen as the script mode, the PC keys, and exit.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <thread>

#include "e2e/e2e.h"
#include "e2e/tmux.h"

namespace e2e {
namespace {

void ExpectSameScreen(const std::vector<std::string>& terminal, const Snapshot& snap, const char* what) {
  for (int r = 1; r <= 25; ++r) {
    if (r == 16) continue;  // the status line's clock is the real one
    EXPECT_EQ(terminal[static_cast<size_t>(r - 1)], AsTerminalShows(snap.rows[static_cast<size_t>(r - 1)]))
        << what << ", row " << r;
  }
}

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
  const std::string help = AsTerminalShows(script.snaps[0].rows[23]);

  Tmux tmux(f.path());
  ExpectSameScreen(tmux.WaitFor(24, help), script.snaps[0], "start");
  const std::string pairs[][2] = {{"Down", "after Down"}, {"NPage", "after Page Down"},
                                  {"S-PPage", "after Shift+Page Up"}, {"C-NPage", "after Ctrl+Page Down"}};
  for (size_t i = 0; i < std::size(pairs); ++i) {
    tmux.Keys(pairs[i][0]);
    const Snapshot& want = script.snaps[i + 1];
    ExpectSameScreen(tmux.WaitFor(19, AsTerminalShows(want.rows[18])), want, pairs[i][1].c_str());
  }
  tmux.Keys("Escape");
  ExpectSameScreen(tmux.WaitFor(24, AsTerminalShows(script.snaps[5].rows[23])), script.snaps[5], "exit question");
  tmux.Keys("Enter");
  for (int i = 0; i < 200 && tmux.Alive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(tmux.Alive()) << "the program did not end";
  EXPECT_TRUE(f.dir().Exists("MIZORAN.CFG"));
}

}  // namespace
}  // namespace e2e
