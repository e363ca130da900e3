/*
 * Checks number entry from the single key to the value read at the end. The step table feeds keys
 * to NumberEditStep and compares text, place and ending; the EditNumber cases run the whole loop
 * on a KeyConsole, where the number is edited from the left and handed back on the right.
 * DecimalValue is tested by itself on texts with blanks, signs and kana digits.
 */
#include "tui/numeric_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_console.h"
#include "tui/keys.h"

namespace tui {
namespace {

using key::Special;

TEST(NumberEditStep, Keys) {
  const std::string kLeft = Special(key::kLeft), kRight = Special(key::kRight),
                    kDel = Special(key::kDel);
  // Kana bytes are stored as the digit they stand for, so 0xB1 enters a 3; 0xB2 is not among the
  // ten and is ignored like a letter. In the date case six digits fill the field and leave the
  // cursor on place 6, so the seventh turns "930512" into "930517".
  RunStepCases({
      {"insert digits", "5   ", 1, true, {"1", "2"}, "ze", "125 ", 3, 0},
      {"overwrite a digit", "125 ", 2, false, {"9"}, "ze", "195 ", 3, 0},
      {"kana digits 3 and 0", "    ", 1, true, {"\xB1", "\xDC"}, "ze", "30  ", 3, 0},
      {"all ten kana digits", "          ", 1, false,
       {"\xDC", "\xC7", "\xCC", "\xB1", "\xB3", "\xB4", "\xB5", "\xD4", "\xD5", "\xD6"}, "ze", "0123456789", 10, 0},
      {"letters, full-width digits, spaces ignored", "12  ", 3, true, {"a", J(u8"１"), " ", "\xB2"}, "ze", "12  ", 3, 0},
      {"BS on the first place does nothing", "12  ", 1, true, {"\b"}, "ze", "12  ", 1, 0},
      {"BS removes the digit before", "123 ", 3, true, {"\b"}, "ze", "13  ", 2, 0},
      {"BS on a filled last place blanks it", "1234", 4, true, {"\b"}, "ze", "123 ", 4, 0},
      {"DEL", "123 ", 1, true, {kDel}, "ze", "23  ", 1, 0},
      {"left and right by one", "123 ", 2, true, {kRight, kRight, kLeft}, "ze", "123 ", 3, 0},
      {"seventh date digit overwrites the last", "      ", 1, true,
       {"9", "3", "0", "5", "1", "2", "7"}, "ze", "930517", 6, 0},
      {"r on the last place", "12", 2, true, {kRight}, "zr", "12", 2, 'r'},
      {"l on the first place", "12", 1, true, {kLeft}, "zl", "12", 1, 'l'},
      {"HELP with h", "12", 1, true, {Special(key::kHelp)}, "zeuodpntlh", "12", 1, 'h'},
      {"F-keys not in the set", "12", 1, true, {Special(key::kF1)}, "ze", "12", 1, 0},
  }, NumberEditStep);
}

TEST(EditNumber, LeftAlignedWhileEditedAndReturnedRightAligned) {
  // The 5 moves to the first place with the cursor on it, so typing 1 and 2 inserts them before
  // it: "15  ", "125 ", and " 125" on return. A cleared field comes back blank, not as a zero.
  const struct {
    std::string text;
    std::vector<KeyConsole::Key> keys;
    std::string want;
    char ending;
  } cases[] = {
      {"   5", {{"1"}, {"2"}, {"\r"}}, " 125", 'z'},
      {"   5", {{"1"}, {"\x1b"}}, "  15", 'e'},  // ESC too; the caller discards it
      {"   5", {{Special(key::kClr)}, {"\r"}}, "    ", 'z'},
  };
  for (const auto& c : cases) {
    KeyConsole con;
    con.Type(c.keys);
    std::string text = c.text;
    EXPECT_EQ(EditNumber(con, Field{20, 45, 4}, text, "zeuodpntl"), c.ending);
    EXPECT_EQ(text, c.want);
    EXPECT_EQ(Cells(con.screen(), 20, 45, 48), c.want);
    // The first key was awaited with "5" shown from the first place and the cursor on it.
    EXPECT_EQ(Cells(con.seen().front().screen, 20, 45, 48), "5   ");
    EXPECT_EQ(con.seen().front().col, 45);
  }
}

// Blanks are skipped even between the sign and the digits, but another character ends the number,
// so "12a3" gives 12. Large values stop at 1000000000, which still fits a 32-bit long.
TEST(DecimalValue, Readings) {
  const struct {
    std::string text;
    long value;
  } cases[] = {
      {"", 0},         {"    ", 0},       {" 125", 125},   {"125 ", 125},    {"1 2", 12},
      {"12a3", 12},    {"-20", -20},      {" - 2 0", -20}, {"\xB1\xDC", 30}, {"abc", 0},
      {"007", 7},      {"99999999999999", 1000000000},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace tui
