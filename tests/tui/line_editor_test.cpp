/*
 * Checks the text-field editor at two levels. The step tables feed keys to one edit step and
 * compare the resulting text, cursor place and ending letter, with no console involved in the
 * data; the digit table goes through the numeric editor's step as well. The EditLine tests queue
 * their keys on a KeyConsole first, run the whole edit loop, then compare the returned text, the
 * states noted at the polls and the final screen. Places count from 1 and in bytes, so a
 * double-byte character takes two of them, and the key list has to contain a key that ends the
 * edit.
 */
#include "tui/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_console.h"
#include "text/sjis.h"
#include "tui/keys.h"
#include "tui/numeric_editor.h"

namespace tui {
namespace {

using key::Special;

// F10 is reached as kF1 + 9, so the function key codes have to stay consecutive.
const std::string kRight = Special(key::kRight), kLeft = Special(key::kLeft),
                  kDel = Special(key::kDel), kClr = Special(key::kClr), kIns = Special(key::kIns),
                  kUp = Special(key::kUp), kDown = Special(key::kDown), kHelp = Special(key::kHelp),
                  kF1 = Special(key::kF1), kF10 = Special(key::kF1 + 9);

// Binds the line editor's step, so the tables below hold nothing but data. EditSteps bypasses this
// helper because it needs the same table for two steps.
void RunCases(const std::vector<StepCase>& cases) { RunStepCases(cases, LineEditStep); }

// The field keeps its width through each edit: "123  " with 9 inserted at place 2 becomes "1923 ",
// losing a blank at the end. The last place is special, since the cursor cannot move beyond it:
// typing there replaces the byte, and BS first blanks a filled place without moving. The next BS
// finds that place blank and removes the byte before it, so "abcdx" becomes "abcd " at 5 and then
// "abc  " at 4.
TEST(LineEditStep, TypingMovingAndDeleting) {
  const std::string a = J(u8"ア");
  // A row reads: name, field, cursor place, insert mode, keys, ending set, then the field, place
  // and ending wanted, where 0 means that editing goes on. The double-byte rows turn on the room
  // left in five bytes: at place 5 one byte is free and the key is refused, at place 4 the
  // character just fits. The cursor then stays on 4, the character's first byte, because 5 would
  // be its trail byte.
  RunCases({
      {"insert a digit", "123  ", 2, true, {"9"}, "ze", "1923 ", 3, 0},
      {"overwrite a digit", "123  ", 2, false, {"9"}, "ze", "193  ", 3, 0},
      {"typing on the last place replaces it", "abcde", 5, true, {"x"}, "ze", "abcdx", 5, 0},
      {"BS on the last place blanks it", "abcdx", 5, true, {"\b"}, "ze", "abcd ", 5, 0},
      {"BS after that removes the one before", "abcd ", 5, true, {"\b"}, "ze", "abc  ", 4, 0},
      {"BS on the first place blanks it", "abc  ", 1, true, {"\b"}, "ze", " bc  ", 1, 0},
      {"insert into a full field drops the last byte", "abcde", 1, true, {"x"}, "ze", "xabcd", 2, 0},
      {"a double-byte insert drops two", "abcde", 1, true, {a}, "ze", a + "abc", 3, 0},
      {"no room for a double-byte character", "abcde", 5, true, {a}, "ze", "abcde", 5, 0},
      {"double-byte at width - 1 stays on it", "abcde", 4, true, {a}, "ze", "abc" + a, 4, 0},
      {"right over a double-byte character", a + "bc", 1, true, {kRight}, "ze", a + "bc", 3, 0},
      {"left over a double-byte character", a + "bc", 3, true, {kLeft}, "ze", a + "bc", 1, 0},
      {"right stays before a last double-byte", "ab" + a, 3, true, {kRight}, "ze", "ab" + a, 3, 0},
      {"DEL of a double-byte character", a + "bc ", 1, true, {kDel}, "ze", "bc   ", 1, 0},
      {"DEL of a single byte", "abc", 2, true, {kDel}, "ze", "ac ", 2, 0},
      {"BS of a double-byte character", "x" + a + "y", 4, true, {"\b"}, "ze", "xy  ", 2, 0},
      {"CLR empties the field", "abc", 3, true, {kClr}, "ze", "   ", 1, 0},
      {"CTRL+K goes home", "abc", 3, true, {"\x0b"}, "ze", "abc", 1, 0},
      {"INS toggles to overwrite", "abc", 1, true, {kIns, "x"}, "ze", "xbc", 2, 0},
      {"control characters are ignored", "abc", 2, true, {"\x01", "\x1f"}, "ze", "abc", 2, 0},
  });
}

// A key ends the edit when its letter is in the set, and it then leaves both text and cursor
// alone. The arrows to the side also depend on the place: with r in the set, RIGHT on place 2 of
// "abc" still moves to 3 and gives 0, and the next RIGHT would give 'r'.
TEST(LineEditStep, EndingKeys) {
  RunCases({
      {"RET", "abc", 2, true, {"\r"}, "ze", "abc", 2, 'z'},
      {"ESC", "abc", 2, true, {"\x1b"}, "ze", "abc", 2, 'e'},
      {"keys not in the set are ignored", "abc", 2, true, {kUp, kDown, kF1, "\t", kHelp}, "ze", "abc", 2, 0},
      {"up, down, help, tab in the set", "abc", 2, true, {kUp}, "uohtpn", "abc", 2, 'u'},
      {"down", "abc", 2, true, {kDown}, "uohtpn", "abc", 2, 'o'},
      {"help", "abc", 2, true, {kHelp}, "uohtpn", "abc", 2, 'h'},
      {"tab", "abc", 2, true, {"\t"}, "uohtpn", "abc", 2, 't'},
      {"roll up", "abc", 2, true, {Special(key::kRollUp)}, "uohtpn", "abc", 2, 'p'},
      {"roll down", "abc", 2, true, {Special(key::kRollDown)}, "uohtpn", "abc", 2, 'n'},
      {"F10 is 0", "abc", 2, true, {kF10}, "z0", "abc", 2, '0'},
      {"F1 is 1", "abc", 2, true, {kF1}, "z1", "abc", 2, '1'},
      {"right moves before the last place", "abc", 2, true, {kRight}, "zr", "abc", 3, 0},
      {"right ends on the last place", "abc", 3, true, {kRight}, "zr", "abc", 3, 'r'},
      {"left moves after the first place", "abc", 2, true, {kLeft}, "zl", "abc", 1, 0},
      {"left ends on the first place", "abc", 1, true, {kLeft}, "zl", "abc", 1, 'l'},
  });
}

// The faults of walking back by bytes and of leaving half a character in the field.
TEST(LineEditStep, FieldKeepsWholeCharacters) {
  const std::string n = J(u8"ン"), a = J(u8"ア"), i = J(u8"イ");
  // If these bytes were different, the first two cases would still pass but prove nothing. In n +
  // "1  " the cursor on 4 has '1' before it on 3 and the trail byte 0x93 on 2. A walk back that
  // looked at byte 2 alone would take 0x93 and '1' for one character and land on 2 instead of 3,
  // so character starts have to be found from the front of the field.
  ASSERT_EQ(n, "\x83\x93");  // its trail byte also passes the lead-byte test
  // Overwriting replaces bytes without moving the rest, so a half that loses its partner turns
  // into a blank: x over the lead byte of a gives "x bc ". In "a" + a + "b " the new character
  // covers bytes 1 and 2, and byte 3, the old trail, is blanked. Inserting does the same at the
  // far end: x before "abc" + a pushes the trail byte out of the field, and the lead byte left on
  // place 5 becomes a blank.
  RunCases({
      {"left after a trail byte that looks like a lead", n + "1  ", 4, true, {kLeft}, "ze", n + "1  ", 3, 0},
      {"BS after a trail byte that looks like a lead", n + "1  ", 4, true, {"\b"}, "ze", n + "   ", 3, 0},
      {"a single byte over a lead byte blanks the trail", a + "bc ", 1, false, {"x"}, "ze", "x bc ", 2, 0},
      {"a double-byte over a single and a lead", "a" + a + "b ", 1, false, {i}, "ze", i + " b ", 3, 0},
      {"an insert pushing out half a character", "abc" + a, 1, true, {"x"}, "ze", "xabc ", 2, 0},
      {"a double-byte insert pushing out half", "ab" + a + "c", 1, true, {i}, "ze", i + "ab ", 3, 0},
      {"BS on the first place blanks a whole character", a + "b", 1, true, {"\b"}, "ze", "  b", 1, 0},
      {"a lone lead byte key is ignored", "abc", 1, true, {"\x83"}, "ze", "abc", 1, 0},
      {"a lead byte with no trail is ignored", "abc", 1, true, {std::string("\x83\x20")}, "ze", "abc", 1, 0},
  });
}

// On a field of digits the two editors take the same keys the same way; each case runs
// against both steps.
TEST(EditSteps, BothEditorsEditDigitsAlike) {
  // BS on the first place is left out because the editors differ there: the line editor blanks
  // that place, the numeric editor does nothing. In the INS case the first toggle switches to
  // overwriting, so 9 replaces the 1 and gives "92  "; the second switches back, and 8 is inserted
  // at place 2 to give "982 ". In "right and left" the fourth RIGHT is stopped on place 4, so one
  // LEFT ends on 3.
  const std::vector<StepCase> cases = {
      {"typed into the page field", "    ", 1, true, {"1", "2", "3"}, "ze", "123 ", 4, 0},
      {"BS after typing 123 erases the 3", "    ", 1, true, {"1", "2", "3", "\b"}, "ze", "12  ", 3, 0},
      {"BS twice", "123 ", 4, true, {"\b", "\b"}, "ze", "1   ", 2, 0},
      {"BS on a filled last place blanks it, then erases", "1234", 4, true, {"\b", "\b"}, "ze", "12  ", 3, 0},
      {"BS in the middle", "1234", 3, true, {"\b"}, "ze", "134 ", 2, 0},
      {"insert moves the rest right", "125 ", 2, true, {"9"}, "ze", "1925", 3, 0},
      {"insert into a full field drops the last", "1234", 1, true, {"9"}, "ze", "9123", 2, 0},
      {"overwrite", "125 ", 2, false, {"9"}, "ze", "195 ", 3, 0},
      {"typing on the last place replaces it", "1234", 4, true, {"9"}, "ze", "1239", 4, 0},
      {"DEL", "1234", 2, true, {kDel}, "ze", "134 ", 2, 0},
      {"DEL on the last place", "1234", 4, true, {kDel}, "ze", "123 ", 4, 0},
      {"right and left", "123 ", 1, true, {kRight, kRight, kRight, kRight, kLeft}, "ze", "123 ", 3, 0},
      {"left stays on the first place", "12", 1, true, {kLeft}, "ze", "12", 1, 0},
      {"CLR", "123 ", 3, true, {kClr}, "ze", "    ", 1, 0},
      {"CTRL+K", "123 ", 3, true, {"\x0b"}, "ze", "123 ", 1, 0},
      {"INS toggles, twice back", "12  ", 1, true, {kIns, "9", kIns, "8"}, "ze", "982 ", 3, 0},
      {"RET", "12", 2, true, {"\r"}, "ze", "12", 2, 'z'},
      {"ESC", "12", 2, true, {"\x1b"}, "ze", "12", 2, 'e'},
      {"right ends on the last place", "12", 2, true, {kRight}, "zr", "12", 2, 'r'},
      {"left ends on the first place", "12", 1, true, {kLeft}, "zl", "12", 1, 'l'},
      {"up, down, paging, HELP, TAB", "12", 1, true, {kUp}, "zu", "12", 1, 'u'},
      {"keys not in the set do nothing", "12", 1, true, {kUp, kDown, kHelp, kF1, "\t"}, "ze", "12", 1, 0},
  };
  // Traces add up within a scope, so a failure in the second pass lists both names; the numeric
  // editor's trace is the one that tells the passes apart.
  SCOPED_TRACE("line editor");
  RunStepCases(cases, LineEditStep);
  SCOPED_TRACE("numeric editor");
  RunStepCases(cases, NumberEditStep);
}

// The text goes from "xyz  " to "axyz " when a is inserted, then INS switches to overwriting and b
// replaces the x on place 2. The y and z therefore keep the places that the insert gave them.
TEST(EditLine, DrawsTheFieldAndShowsTheMode) {
  KeyConsole con;
  // Four keys make four polls, and a poll notes the cursor before it hands over its key. So
  // seen()[i] is the state after i keys: [0] is the untouched field, [1] follows the a and [2]
  // follows INS.
  con.Type({{"a"}, {kIns}, {"b"}, {"\r"}});
  std::string text = "xyz  ";
  const Field f{5, 10, 5};
  EXPECT_EQ(EditLine(con, f, text, "ze"), 'z');
  EXPECT_EQ(text, "abyz ");
  // Insert mode shows a block, overwrite mode a low bar; the cursor is on the place.
  ASSERT_EQ(con.seen().size(), 4u);
  EXPECT_EQ(con.seen()[0].first, 0);
  // Place 2 of a field that starts in column 10 is column 10 + 2 - 1 = 11.
  EXPECT_EQ(con.seen()[1].col, 11);
  EXPECT_EQ(con.seen()[2].first, 13);
  EXPECT_EQ(con.seen()[2].last, 15);
  EXPECT_TRUE(con.seen()[2].shown);
  // Left in normal colour.
  EXPECT_EQ(con.screen().RowText(5).substr(9, 5), "abyz ");
  EXPECT_EQ(con.screen().At(5, 10).attr, kAttrWhite);
}

// The cursor place counts from 1, but the scroll value counts the bytes hidden on the left, so 12
// places show bytes first + 1 to first + 12. With the cursor on 13 and nothing hidden, hiding one
// byte is enough and shows 2 to 13; with the cursor on 20 it takes 8.
TEST(ScrollFirst, KeepsTheCursorInSightAndStartsOnACharacter) {
  const std::string a = J(u8"ア"), x20(20, 'x');
  // In the first double-byte case the character lies on bytes 12 and 13, so a view of 1 to 12
  // would show half of it and has to move by one, although the cursor's own byte is in sight. In
  // the second, the cursor on 13 asks for a scroll of 1, but that view would begin with the trail
  // byte of the first character, so it becomes 2.
  const struct {
    const char* what;
    std::string text;
    int pos, first, want;
  } cases[] = {
      {"a text that fits never scrolls", "abcdefghijkl", 12, 0, 0},
      {"cursor in sight: no scroll", x20, 10, 5, 5},
      {"cursor past the right edge: one place", x20, 13, 0, 1},
      {"cursor on the last byte", x20, 20, 0, 8},
      {"cursor left of the view: it starts there", x20, 3, 5, 2},
      {"a double-byte character under the cursor comes in whole", "xxxxxxxxxxx" + a + "yy", 12, 0, 1},
      {"never from a trail byte", a + a + a + a + a + a + "xy", 13, 0, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(ScrollFirst(c.text, c.pos, 12, c.first), c.want) << c.what;
}

// A field of more bytes than places: the text scrolls within the places, the cursor stays
// inside them, and nothing beyond the field's places is drawn.
TEST(EditLine, ALongerTextScrollsWithinThePlaces) {
  KeyConsole con;
  const std::string typed = "abcdefghijklmnopq";
  std::vector<KeyConsole::Key> keys;
  for (char ch : typed) keys.push_back({std::string(1, ch)});
  keys.push_back({"\x0b"});
  keys.push_back({"\r"});
  con.Type(keys);
  // The bar stands in column 22, the first one after the twelve places in columns 10 to 21. It
  // acts as a sentinel: drawing one cell too far would wipe it out.
  con.Locate(3, 22);
  con.Print("|");
  std::string text(30, ' ');
  // The text holds 30 bytes while the last value, 12, limits what is shown, so the field scrolls
  // instead of running over the bar.
  const Field f{3, 10, 30, 0, 6, 12};
  EXPECT_EQ(EditLine(con, f, text, "z"), 'z');
  EXPECT_EQ(text, typed + std::string(13, ' '));
  // Checking the states at the polls as well as the final screen catches a cursor or a cell that
  // strays for a single key and is put right by the next one.
  for (const KeyConsole::Seen& seen : con.seen()) {
    EXPECT_GE(seen.col, 10);
    EXPECT_LE(seen.col, 21);
    EXPECT_EQ(Cells(seen.screen, 3, 22, 22), "|");
  }
  // After all 17 letters the end shows, the cursor on the place after it; home shows the start.
  const auto& all = con.seen();
  // The last poll waits for RET and the one before it for CTRL+K, so size() - 2 is the state after
  // the 17 letters. The cursor is then on byte 18, which puts bytes 7 to 18 in view: g to q and
  // one blank.
  EXPECT_EQ(Cells(all[all.size() - 2].screen, 3, 10, 21), "ghijklmnopq ");
  EXPECT_EQ(all[all.size() - 2].col, 21);
  EXPECT_EQ(Cells(all.back().screen, 3, 10, 21), "abcdefghijkl");
  EXPECT_EQ(all.back().col, 10);
  EXPECT_EQ(Cells(con.screen(), 3, 10, 22), "abcdefghijkl|");
}

// A typed character Shift-JIS cannot hold leaves the field as it was: the console's warning
// is shown, and the key that follows it is taken as typed.
TEST(EditLine, ACharacterWithNoShiftJisCodeIsRefusedWithAWarning) {
  const std::string refused = Special(key::kNoShiftJis);
  // The text must come out the same with and without a warning set; without one the refused key is
  // simply dropped.
  for (const bool warning_set : {true, false}) {
    KeyConsole con;
    std::vector<std::string> warnings;
    if (warning_set) {
      // The handler polls the next key itself and returns it, and the editor has to go on with
      // that key. If it polled again instead, the character typed after the warning would be lost.
      con.SetWarning([&](std::string_view text) {
        warnings.emplace_back(text);
        return con.PollKey();
      });
    }
    con.Type({{refused}, {J(u8"の")}, {refused}, {refused}, {"x"}, {refused}, {"\r"}});
    std::string text(8, ' ');
    EXPECT_EQ(EditLine(con, Field{5, 1, 8}, text, "ze"), 'z');
    EXPECT_EQ(text, J(u8"の") + "x     ");
    if (warning_set) {
      // Four refused keys give four warnings, even though the third is itself the key returned by
      // the second warning. A returned key therefore passes through the same check as one polled
      // directly.
      EXPECT_EQ(warnings, std::vector<std::string>(4, J(u8"Shift-JIS にない文字は入力できません.")));
    }
  }
}

// The text has four bytes for a width of three, so the cut falls inside the double-byte character.
// Its lead byte must not stay behind alone, and a blank takes the third place.
TEST(EditLine, TextOfTheWrongWidthIsFitted) {
  KeyConsole con;
  con.Type({{"\r"}});
  std::string text = "ab" + J(u8"ア");  // cut by a width of 3
  EditLine(con, Field{1, 1, 3}, text, "z");
  EXPECT_EQ(text, "ab ");
}

}  // namespace
}  // namespace tui
