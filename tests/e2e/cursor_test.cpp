// The editors' two modes as a real terminal shows them: insert a block cursor, overwrite a
// low bar, told to the terminal by its cursor-style sequence.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <thread>

#include "e2e/e2e.h"
#include "e2e/tmux.h"

namespace e2e {
namespace {

TEST(Cursor, InsertShowsABlockAndOverwriteALowBar) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  Folder f;
  f.Dishes({MakeDish(1, "a")});
  Tmux tmux(f.path());
  tmux.WaitUntil([](const std::vector<std::string>& rows) { return rows[23].find("選択") != std::string::npos; });
  const std::string out = f.dir().File("terminal.out");
  tmux.PipeOutput(out);
  tmux.Keys("K");
  tmux.Keys("-l x");
  tmux.WaitUntil([](const std::vector<std::string>& rows) { return rows[16].find("献立[x") != std::string::npos; });
  tmux.Keys("IC");
  tmux.Keys("-l y");
  tmux.WaitUntil([](const std::vector<std::string>& rows) { return rows[16].find("献立[xy") != std::string::npos; });
  std::string sent;
  for (int i = 0; i < 100; ++i) {
    sent = f.dir().Read("terminal.out");
    if (sent.find("\x1b[4 q") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const size_t block = sent.find("\x1b[2 q"), bar = sent.find("\x1b[4 q");
  ASSERT_NE(block, std::string::npos) << "no block cursor for insert mode";
  ASSERT_NE(bar, std::string::npos) << "no low-bar cursor for overwrite mode";
  EXPECT_LT(block, bar);
  tmux.Keys("Escape");
  tmux.Keys("Escape");
  tmux.Keys("Enter");
  EXPECT_TRUE(tmux.Ended());
}

}  // namespace
}  // namespace e2e
