#include "tui/message_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tui/keys.h"
#include "tui/script.h"
#include "tui/script_console.h"

namespace tui {
namespace {

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// n bytes cycling through the letters, so that a cut shows where it fell.
std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

std::string Utf8(std::u8string_view s) { return std::string(s.begin(), s.end()); }

TEST(PlaceMessage, PlacesTheBodyByItsCode) {
  const std::string long_body = Letters(85);
  struct Case {
    std::string message;
    std::string line;
  } const cases[] = {
      {"10abc", "abc" + Blanks(77)},
      {"01abc", Blanks(77) + "abc"},
      {"11abc", Blanks(38) + "abc" + Blanks(39)},
      {"10", Blanks(80)},
      // A half margin goes to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
      {"11" + Letters(79), Letters(79) + Blanks(1)},
      {"11" + Letters(77), Blanks(2) + Letters(77) + Blanks(1)},
      {"11" + Letters(75), Blanks(2) + Letters(75) + Blanks(3)},
      {"11" + Letters(73), Blanks(4) + Letters(73) + Blanks(3)},
      {"11" + Letters(80), Letters(80)},
      {"10" + long_body, long_body.substr(0, 80)},
      {"01" + long_body, long_body.substr(5)},
  };
  for (const Case& c : cases) {
    std::string line = "old";
    ASSERT_TRUE(PlaceMessage(c.message, line)) << c.message;
    EXPECT_EQ(line, c.line) << c.message;
  }
}

// A long body is cut between characters: the half character at the row's edge becomes a
// blank, so 味 (96 A1) cannot leave the bar code 0x96 in column 80.
TEST(PlaceMessage, ACutNeverLeavesHalfACharacter) {
  const std::string aji = "\x96\xA1";
  struct Case {
    std::string message;
    std::string line;
  } const cases[] = {
      {"10" + Letters(79) + aji, Letters(79) + " "},
      {"11" + Letters(79) + aji, Letters(79) + " "},
      {"01" + aji + Letters(79), " " + Letters(79)},
      {"01" + aji + aji + Letters(78), aji + Letters(78)},
      {"10" + Letters(78) + aji, Letters(78) + aji},
  };
  for (const Case& c : cases) {
    std::string line;
    ASSERT_TRUE(PlaceMessage(c.message, line)) << c.message;
    EXPECT_EQ(line, c.line) << c.message;
  }
}

TEST(PlaceMessage, LongCentredBodyStaysInTheRow) {
  const std::string body = Letters(85);
  std::string line;
  ASSERT_TRUE(PlaceMessage("11" + body, line));
  ASSERT_EQ(line.size(), 80u);
  EXPECT_NE(body.find(line), std::string::npos) << line;
}

TEST(PlaceMessage, UnknownCodeLeavesTheLine) {
  for (const std::string message : {"00abc", "12abc", "1", ""}) {
    std::string line = "old";
    EXPECT_FALSE(PlaceMessage(message, line)) << message;
    EXPECT_EQ(line, "old") << message;
  }
}

// A message line over a script console whose keys come from a script text.
class MessageLineTest : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(script, steps, error)) << error;
    con_.emplace(std::move(steps), std::nullopt, false, out_);
    con_->Init();
    con_->StartInput();
    palette_.Set("COLOR");
    msg_.emplace(*con_, palette_, alarm_, display_);
  }
  // The graphics colour behind each cell of a row.
  std::vector<int> Band(int row) const {
    std::vector<int> colours;
    for (int col = 1; col <= Screen::kCols; ++col) colours.push_back(con_->screen().CellGraphics(row, col));
    return colours;
  }
  std::vector<int> Uniform(int colour) const { return std::vector<int>(Screen::kCols, colour); }
  std::string Row(int row) const { return con_->screen().RowText(row); }

  std::ostringstream out_;
  std::optional<ScriptConsole> con_;
  Palette palette_;
  std::string alarm_ = "ON", display_ = "COLOR";
  std::optional<MessageLine> msg_;
};

TEST_F(MessageLineTest, BandOnlyWhenBothColoursAreSet) {
  struct Case {
    std::string mode;
    int fg, bg, band;
  } const cases[] = {
      {"COLOR", 7, 4, 4}, {"COLOR", 7, 5, 5}, {"MONO", 7, 4, 1}, {"MONO", 7, 6, 1},
      {"COLOR", 0, 6, 0}, {"COLOR", 7, 0, 0},
      // No DISPLAY line: the bands keep their colour, except the white one behind white text
      // (slot 4 of the MONO slots), which would hide it and is blue instead.
      {"", 7, 5, 5}, {"", 7, 4, 4}, {"", 7, 7, 1}, {"OTHER", 7, 7, 1},
      // A band never takes its text's colour: text 2 is green, graphics 4 is green.
      {"COLOR", 2, 4, 1}, {"COLOR", 4, 2, 1}, {"COLOR", 1, 1, 0}, {"MONO", 1, 6, 0},
  };
  for (const Case& c : cases) {
    Start("");
    palette_.mode = c.mode;
    msg_->ShowMessage("10abc", 24, c.fg, c.bg);
    EXPECT_EQ(Band(24), Uniform(c.band)) << c.mode << ' ' << c.fg << '/' << c.bg;
    EXPECT_EQ(Band(23), Uniform(0));
    EXPECT_EQ(Band(25), Uniform(0));
    EXPECT_EQ(Row(24), "abc" + Blanks(77));
  }
}

TEST_F(MessageLineTest, UnknownCodePrintsNothingButDrawsTheBand) {
  Start("");
  con_->Locate(24, 1);
  con_->Print("old text");
  msg_->ShowMessage("00abc", 24, 7, 4);
  EXPECT_EQ(Row(24), "old text" + Blanks(72));
  EXPECT_EQ(Band(24), Uniform(4));
}

TEST_F(MessageLineTest, AskYesNoWaitsForRetOrEsc) {
  struct Case {
    std::string alarm, keys;
    bool answer;
    int beeps;
  } const cases[] = {
      {"ON", "<RET>", true, 1},
      {"ON", "<ESC>", false, 1},
      {"OFF", "<F1> \"y\" <RET>", true, 0},
      {"OFF", "<F1> \"n\" <DEL> <ESC>", false, 0},
  };
  for (const Case& c : cases) {
    alarm_ = c.alarm;
    Start(c.keys + " \"z\"");
    EXPECT_EQ(msg_->AskYesNo("Sure?", 24), c.answer) << c.keys;
    EXPECT_EQ(con_->beeps(), c.beeps) << c.keys;
    EXPECT_EQ(Row(24), Blanks(80)) << c.keys;
    EXPECT_EQ(Band(24), Uniform(0)) << c.keys;
    EXPECT_EQ(con_->PollKey(), "z") << "the key after the answer was taken: " << c.keys;
  }
}

TEST_F(MessageLineTest, IgnoredKeysLeaveTheQuestionShown) {
  Start("<F1> \"y\" <SNAP> <RET>");
  EXPECT_TRUE(msg_->AskYesNo("Sure?", 24));
  const std::string snap = out_.str();
  const std::string question = Utf8(u8"Sure? RET:はい ESC:いいえ");
  // 25 columns: margin 27.5, which goes to 28.
  const std::string shown = Blanks(28) + question + Blanks(27);
  EXPECT_NE(snap.find("\n" + shown + "\n"), std::string::npos) << snap;
}

TEST_F(MessageLineTest, AcknowledgeTakesOnlyRet) {
  Start("<ESC> <F1> <RET> \"z\"");
  msg_->Acknowledge("done", 24);
  EXPECT_EQ(con_->beeps(), 1);
  EXPECT_EQ(Row(24), Blanks(80));
  EXPECT_EQ(Band(24), Uniform(0));
  EXPECT_EQ(con_->PollKey(), "z");

  Start("<ESC> <ESC>");
  EXPECT_THROW(msg_->Acknowledge("done", 24), InputEnded);
}

// A warning stands on its row until the next key, which it hands back; then the row and the
// band behind it are as before.
TEST_F(MessageLineTest, WarnUntilKeyShowsTheTextUntilTheNextKey) {
  for (const std::string alarm : {"ON", "OFF"}) {
    alarm_ = alarm;
    Start("<SNAP> \"x\"");
    con_->Locate(24, 1);
    con_->Print("help line");
    const Screen before = con_->screen();
    EXPECT_EQ(msg_->WarnUntilKey("no such character.", 24), "x");
    EXPECT_EQ(con_->beeps(), alarm == "ON" ? 1 : 0);
    EXPECT_NE(out_.str().find("\n" + Blanks(31) + "no such character." + Blanks(31) + "\n"), std::string::npos)
        << out_.str();
    for (int row = 1; row <= Screen::kRows; ++row) {
      EXPECT_EQ(Row(row), before.RowText(row)) << row;
      EXPECT_EQ(con_->screen().RowColours(row), before.RowColours(row)) << row;
    }
  }
}

TEST_F(MessageLineTest, ShowWaitNeverBeepsAndEmptyTextClears) {
  Start("");
  msg_->ShowWait("work", 24);
  EXPECT_EQ(con_->beeps(), 0);
  const std::string notice = Utf8(u8"[work] お待ちください.");
  // 22 columns: margin 29.
  EXPECT_EQ(Row(24), Blanks(29) + notice + Blanks(29));
  EXPECT_EQ(Band(24), Uniform(palette_.slot[4]));
  msg_->ShowWait("", 24);
  EXPECT_EQ(Row(24), Blanks(80));
  EXPECT_EQ(Band(24), Uniform(0));
}

}  // namespace
}  // namespace tui
