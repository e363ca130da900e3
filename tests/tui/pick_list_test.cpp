/*
 * Checks the pick list first as pure window state and then as a running list. The step tests lay
 * out a window, apply keys with PickListStep and compare the cursor, the ending letter and the
 * kind of redraw the step asks for. The RunPickList tests go through ListRun, which opens a
 * window, queues the keys and leaves the window on the stack, so that its state and the screen can
 * be read after the list has ended.
 */
#include "tui/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_console.h"
#include "text/text.h"
#include "tui/keys.h"

namespace tui {
namespace {

using key::Special;

// Roll up goes on to later entries and roll down back to earlier ones, as the rows move on the
// screen.
const std::string kUp = Special(key::kUp), kDown = Special(key::kDown),
                  kRollUp = Special(key::kRollUp), kRollDown = Special(key::kRollDown);

struct Key {
  std::string text;
  bool shift = false;
};

// Both positions count from 1, and the entry under the cursor is first + row - 1: first 19 and row
// 12 stand for entry 30. The wanted redraw is that of the last key alone.
struct Case {
  const char* what;
  int count;
  bool lettered;
  std::string set;
  int first, row;  // where the cursor stands before the keys
  std::vector<Key> keys;
  int want_first, want_row;
  char want_ending;  // of the last key, 0 when the list goes on
  PickDraw want_draw;
};

// A list that fits its window wraps at both ends, while a longer one scrolls and stops. With 30
// entries in 12 rows the last page starts at 30 - 12 + 1 = 19, so paging on from 13 gives 19 and
// not 25, and paging back from 7 gives 1. The cursor keeps its row while paging. Row letters are
// checked against the entries too: with 8 entries and the window at 3, H would be entry 10 and is
// ignored.
TEST(PickListStep, Moves) {
  const Case cases[] = {
      // 5 entries in 5 rows: the cursor wraps.
      {"down on the last wraps", 5, false, "ze", 1, 5, {{kDown}}, 1, 1, 0, PickDraw::kAll},
      {"up on the first wraps", 5, false, "ze", 1, 1, {{kUp}}, 1, 5, 0, PickDraw::kAll},
      {"down within the page", 5, false, "ze", 1, 2, {{kDown}}, 1, 3, 0, PickDraw::kCursor},
      {"o ends down on the last", 5, false, "zeo", 1, 5, {{kDown}}, 1, 5, 'o', PickDraw::kNothing},
      {"u ends up on the first", 5, false, "zeu", 1, 1, {{kUp}}, 1, 1, 'u', PickDraw::kNothing},
      {"u does not end elsewhere", 5, false, "zeu", 1, 2, {{kUp}}, 1, 1, 0, PickDraw::kCursor},
      // SHIFT with the arrows ends where the set asks for it, also on the first and last entry
      // (before u and o), and moves the bar as the plain arrows where it does not.
      {"SHIFT up ends with a", 5, false, "zeuab", 1, 1, {{kUp, true}}, 1, 1, 'a', PickDraw::kNothing},
      {"SHIFT down ends with b", 5, false, "zeoab", 1, 5, {{kDown, true}}, 1, 5, 'b', PickDraw::kNothing},
      {"SHIFT up without a moves", 5, false, "zeb", 1, 3, {{kUp, true}}, 1, 2, 0, PickDraw::kCursor},
      {"SHIFT down without b moves", 5, false, "zea", 1, 3, {{kDown, true}}, 1, 4, 0, PickDraw::kCursor},
      // 30 entries in 12 rows: scrolling and paging.
      {"down on the last row scrolls", 30, false, "ze", 1, 12, {{kDown}}, 2, 12, 0, PickDraw::kScrollUp},
      {"up on the first row scrolls", 30, false, "ze", 5, 1, {{kUp}}, 4, 1, 0, PickDraw::kScrollDown},
      {"down on entry 30 does nothing", 30, false, "ze", 19, 12, {{kDown}}, 19, 12, 0, PickDraw::kNothing},
      {"up on entry 1 does nothing", 30, false, "ze", 1, 1, {{kUp}}, 1, 1, 0, PickDraw::kNothing},
      {"next page", 30, false, "ze", 1, 4, {{kRollUp}}, 13, 4, 0, PickDraw::kAll},
      {"next page stops at the end", 30, false, "ze", 1, 4, {{kRollUp}, {kRollUp}}, 19, 4, 0, PickDraw::kAll},
      {"no page after the last", 30, false, "ze", 19, 4, {{kRollUp}}, 19, 4, 0, PickDraw::kNothing},
      {"previous page", 30, false, "ze", 19, 4, {{kRollDown}}, 7, 4, 0, PickDraw::kAll},
      {"previous page stops at 1", 30, false, "ze", 19, 4, {{kRollDown}, {kRollDown}}, 1, 4, 0, PickDraw::kAll},
      {"no page before the first", 30, false, "ze", 1, 4, {{kRollDown}}, 1, 4, 0, PickDraw::kNothing},
      {"SHIFT ROLL DOWN: the last entry", 30, false, "ze", 1, 4, {{kRollDown, true}}, 19, 12, 0, PickDraw::kAll},
      {"SHIFT ROLL UP: the first entry", 30, false, "ze", 10, 4, {{kRollUp, true}}, 1, 1, 0, PickDraw::kAll},
      {"already on the last entry", 30, false, "ze", 19, 12, {{kRollDown, true}}, 19, 12, 0, PickDraw::kNothing},
      // Row letters choose the row and end with z, whatever the set.
      {"a row letter", 8, true, "e", 1, 1, {{"C"}}, 1, 3, 'z', PickDraw::kNothing},
      {"a lower-case row letter", 8, true, "e", 1, 1, {{"c"}}, 1, 1, 0, PickDraw::kNothing},
      {"a letter past the last row", 8, true, "e", 1, 1, {{"I"}}, 1, 1, 0, PickDraw::kNothing},
      {"a letter of a row without entry", 8, true, "e", 3, 1, {{"H"}}, 3, 1, 0, PickDraw::kNothing},
  };
  for (const Case& c : cases) {
    Window w = LayOutWindow(c.count, 0, 0, 10, c.lettered, c.set, 0, 12);
    // The start position is written straight into the window, so a case can begin in the middle of
    // the list; it has to name a row that holds an entry.
    w.first_entry = c.first;
    w.cursor_row = c.row;
    PickStep step;
    // Later keys overwrite the step, so a case with two keys checks the window after both but the
    // ending and the redraw of the second.
    for (const Key& k : c.keys) step = PickListStep(w, k.text, k.shift);
    EXPECT_EQ(w.first_entry, c.want_first) << c.what;
    EXPECT_EQ(w.cursor_row, c.want_row) << c.what;
    EXPECT_EQ(step.ending, c.want_ending) << c.what;
    EXPECT_EQ(step.draw, c.want_draw) << c.what;
  }
}

// RET and ESC depend on the set like other keys: RET with the set "e" gives 0. A space matches the
// padding of the stored set and returns ' ', unless the set has an s, which comes first. A
// function key and its typed digit give the same ending, and a typed b finds the B in the set and
// returns it as the set spells it.
TEST(PickListStep, EndingLetters) {
  const struct {
    std::string set, key;
    char ending;
  } cases[] = {
      {"ze", "\r", 'z'},
      {"ze", "\x1b", 'e'},
      {"ze", " ", ' '},  // the stored set is blank-padded
      {"zes", " ", 's'},
      {"zeid", Special(key::kIns), 'i'},
      {"zeid", Special(key::kDel), 'd'},
      {"zeh", Special(key::kHelp), 'h'},
      {"zelr", Special(key::kLeft), 'l'},
      {"zelr", Special(key::kRight), 'r'},
      {"zet", "\t", 't'},
      {"1234zelr", Special(key::kF1), '1'},
      {"1234zelr", "1", '1'},
      {"ze0", Special(key::kF1 + 9), '0'},
      {"zeAB", "b", 'B'},
      {"e", "\r", 0},
      {"ze", Special(key::kF1), 0},
      {"ze", "x", 0},
      {"ze", Special(key::kHelp), 0},
      {"ze", std::string("\x83\x41"), 0},
  };
  for (const auto& c : cases) {
    // The window has no row letters, so a typed character can match nothing but the ending set.
    Window w = LayOutWindow(5, 0, 0, 10, false, c.set, 0, 12);
    EXPECT_EQ(PickListStep(w, c.key, false).ending, c.ending) << c.set << " key " << c.key;
  }
}

// The padding to 10 equals the entry width that Pick gives to Open, and the number in the text
// shows which entry a row holds.
std::vector<std::string> Entries(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(text::AlignLeft("entry" + std::to_string(i), 10));
  return out;
}

// A pick list run over a key console with the window colours of a colour display.
struct ListRun {
  KeyConsole con;
  Palette palette;
  std::string alarm = "OFF", display = "COLOR";
  // Members are built in the order of their declaration, so the console, palette and settings have
  // to stay above the message line and the window stack that use them.
  MessageLine msg{con, palette, alarm, display};
  WindowStack ws{con};
  // The palette must be set before the window colours are derived from it.
  ListRun() {
    palette.Set("COLOR");
    ws.SetColours(WindowColoursFor(palette));
  }
  // Without help texts of its own a test passes the entries in their place, which keeps one text
  // for each entry. The list must be opened before it is run, because RunPickList works on the
  // window stack.
  PickResult Pick(int count, bool lettered, int help_row, std::vector<KeyConsole::Key> keys,
                  const std::vector<std::string>& helps = {}) {
    ws.Open(count, 3, 20, 10, lettered, "ze", help_row, 12);
    con.Type(std::move(keys));
    const std::vector<std::string> entries = Entries(count);
    return RunPickList(ws, msg, entries, helps.empty() ? entries : helps, "10 T", "01ESC");
  }
};

// Two downs put the cursor on row 3 and the page key moves the first entry from 1 to 13, so the
// choice is 13 + 3 - 1 = 15. The frame's top is on row 3, which puts the first entry on screen row
// 4.
TEST(RunPickList, ChoosesAndKeepsTheCursorInTheWindow) {
  ListRun r;
  const PickResult got = r.Pick(30, false, 0, {{kDown}, {kDown}, {kRollUp}, {"\r"}});
  EXPECT_EQ(got.index, 15);
  EXPECT_EQ(got.ending, 'z');
  EXPECT_EQ(r.ws.Top().first_entry, 13);
  EXPECT_EQ(r.ws.Top().cursor_row, 3);
  EXPECT_EQ(Cells(r.con.screen(), 4, 21, 30), "entry13   ");
}

// Moves that touch only what changed (a bar moved by attributes, rows moved by a block copy)
// must leave the same screen as a full redraw, which the list does once more when it ends.
TEST(RunPickList, PartialDrawingMatchesAFullRedraw) {
  // The key counts are chosen to go beyond the 12 rows: of 13 downs, 11 move the bar to the last
  // row and 2 scroll. The 12 ups after them take 11 to reach the first row and scroll once. A
  // shorter run would move the bar and leave the block copy untested.
  const struct {
    const char* what;
    int count;
    bool lettered;
    std::vector<KeyConsole::Key> keys;
  } cases[] = {
      {"bar moved down", 30, false, {{kDown}, {kDown}}},
      {"rows scrolled up", 30, false, std::vector<KeyConsole::Key>(13, {kDown})},
      {"rows scrolled down", 30, false, [] {
         std::vector<KeyConsole::Key> k(13, {kDown});
         k.insert(k.end(), 12, {kUp});
         return k;
       }()},
      {"lettered rows scrolled", 20, true, std::vector<KeyConsole::Key>(14, {kDown})},
      {"wrapped", 5, false, {{kUp}}},
  };
  for (const auto& c : cases) {
    ListRun r;
    std::vector<KeyConsole::Key> keys = c.keys;
    keys.push_back({"\r"});
    r.Pick(c.count, c.lettered, 0, keys);
    // The last poll is the one that waits for RET, so this is the screen as the partial drawing
    // left it, before the final redraw.
    const Screen& before_end = r.con.seen().back().screen;
    for (int i = 0; i < Screen::kRows * Screen::kCols; ++i)
      ASSERT_EQ(before_end.AtIndex(i), r.con.screen().AtIndex(i)) << c.what << " cell " << i;
  }
}

// 30 entries on 12 rows make 2.5 entries a row. Entry 1 gives 0.4 but still has to show on row 1,
// and entry 30 gives exactly 12.
TEST(RunPickList, ScrollMarkerShowsWhereTheCursorStands) {
  const struct {
    std::vector<KeyConsole::Key> keys;
    int marker_row;  // list row of the red block
  } cases[] = {
      {{{"\r"}}, 1},
      {{{kRollDown, true}, {"\r"}}, 12},
      {{{kRollUp}, {"\r"}}, 5},  // entry 13 / 2.5 = 5.2
  };
  for (const auto& c : cases) {
    ListRun r;
    r.Pick(30, false, 0, c.keys);
    const Window& w = r.ws.Top();
    for (int k = 1; k <= w.rows; ++k) {
      const Cell& cell = r.con.screen().At(w.top + k, w.right);
      // The side has the same code in each list row, so the marker differs by its colour alone.
      EXPECT_EQ(cell.code, 0x87) << k;
      EXPECT_EQ(cell.attr, AttrOfColour(k == c.marker_row ? 4 : 2)) << "row " << k;  // a red marker on the green side
    }
  }
}

// The help texts run parallel to the entries, and their leading 10 is a placement code that is not
// shown. Row 24 is filled with old text first, since on a blank row a missing clear would go
// unnoticed.
TEST(RunPickList, HelpTextOfTheEntryOrACleanRow) {
  const std::vector<std::string> helps = {"10 one", "", "10 three"};
  const struct {
    std::vector<KeyConsole::Key> keys;
    std::string row24;
  } cases[] = {
      {{{kDown}, {kDown}, {"\r"}}, " three"},
      {{{kDown}, {"\r"}}, ""},  // an empty help text clears the row
  };
  for (const auto& c : cases) {
    ListRun r;
    r.con.Locate(24, 1);
    r.con.Print("old text");
    r.Pick(3, false, 24, c.keys, helps);
    EXPECT_EQ(text::Trim(r.con.screen().RowText(24)), text::Trim(c.row24));
  }
}

// The letter B ends the list without RET. The step asks for no drawing then, so the bar reaches
// row 2 through the redraw at the end. Letters take two more columns: the letter is in 21, a bar
// in 22, and the entry starts in 23 instead of 21.
TEST(RunPickList, LetteredRowsAndFrame) {
  ListRun r;
  const PickResult got = r.Pick(3, true, 0, {{"B"}});
  EXPECT_EQ(got.index, 2);
  EXPECT_EQ(got.ending, 'z');
  const Screen& s = r.con.screen();
  EXPECT_EQ(Cells(s, 3, 20, 33), " T            ");
  EXPECT_EQ(s.CellSjis(5, 21) + s.CellSjis(5, 22), "B\x96");
  EXPECT_EQ(s.At(5, 23).attr, AttrOfColour(6, true));  // the bar on the chosen row
  // The first row must have lost the bar it had when the list opened.
  EXPECT_EQ(s.At(4, 23).attr, kAttrWhite);
}

}  // namespace
}  // namespace tui
