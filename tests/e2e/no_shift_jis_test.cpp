// A typed character that Shift-JIS has no code for (𩸽, 🐟) cannot be stored: the field
// refuses it with a beep and a word on row 24, and keeps every character that has a code.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "e2e/e2e.h"
#include "e2e/tmux.h"

namespace e2e {
namespace {

const std::string kWarning = "Shift-JIS にない文字は入力できません.";

bool Holds(const std::string& row, const std::string& text) { return row.find(text) != std::string::npos; }

// In the script such a character is the key <RAW 00 FF>, as the terminal delivers it.
TEST(NoShiftJis, TheFieldRefusesTheCharacterUntilTheNextKey) {
  Folder f;
  f.WriteSjisLines("MIZORAN.CFG", {"ALARM = ON"});
  Result run = f.Script("<INS> <SNAP> <RAW 00 FF> \"の\" <RAW 00 FF> <SNAP> \"開き\" <SNAP> <ESC>");
  ASSERT_EQ(run.status, 0) << run.err;
  const Snapshot &form = run.snaps[0], &warned = run.snaps[1], &after = run.snaps[2];
  EXPECT_TRUE(Holds(warned.Row(24), kWarning)) << warned.Row(24);
  EXPECT_TRUE(Holds(warned.Row(19), " 献立[の ")) << warned.Row(19);
  EXPECT_EQ(warned.beeps(), 2);
  // The next key puts the row back and is typed.
  EXPECT_EQ(after.Row(24), form.Row(24));
  EXPECT_TRUE(Holds(after.Row(19), " 献立[の開き ")) << after.Row(19);
  EXPECT_EQ(after.beeps(), 2);
}

// Through a real terminal: a pasted text keeps what Shift-JIS holds.
TEST(NoShiftJis, APastedTextKeepsEveryCharacterWithACode) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  Folder f;
  f.Dishes({MakeDish(1, "肉じゃが")});
  Tmux tmux(f.path());
  ASSERT_TRUE(Holds(tmux.WaitUntil([](const auto& r) { return Holds(r[15], "DataFile:"); })[15], "DataFile:"));
  tmux.Keys("IC");
  tmux.WaitUntil([](const auto& r) { return Holds(r[23], "調理の名前"); });
  tmux.Keys("-l '𩸽の開き🐟'");
  auto rows = tmux.WaitUntil([](const auto& r) { return Holds(r[23], kWarning); });
  EXPECT_TRUE(Holds(rows[23], kWarning)) << rows[23];
  EXPECT_TRUE(Holds(rows[18], "献立[の開き ")) << rows[18];
  tmux.Keys("x");
  rows = tmux.WaitUntil([](const auto& r) { return Holds(r[18], "の開きx"); });
  EXPECT_TRUE(Holds(rows[18], "献立[の開きx ")) << rows[18];
  EXPECT_FALSE(Holds(rows[23], kWarning)) << rows[23];
  tmux.Keys("Escape");
  tmux.Keys("Escape");
  tmux.Keys("Enter");
  EXPECT_TRUE(tmux.Ended());
}

}  // namespace
}  // namespace e2e
