/*
 * Exercises the text-mode windows from pure layout up to a complete prompt. Layout, frame text
 * alignment and colour choice are compared with tables of expected values, while the drawing and
 * stack tests run on a KeyConsole and read its screen back cell by cell. The restore tests share
 * one pattern: fill the screen, take a snapshot, open and close windows, then require the
 * identical screen. Rows and columns count from 1, and a window's edges include its frame.
 */
#include "tui/window.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_console.h"
#include "text/sjis.h"
#include "tui/message_line.h"

namespace tui {
namespace {

TEST(LayOutWindow, Geometry) {
  struct Case {
    const char* what;
    // A top and left of 0 ask for a centred window; other values are used as given. Width 20 gives
    // left (80 - 20) / 2 + 1 = 31, and width 21 rounds down to 30.
    int count, top, left, entry_width;
    bool lettered;
    int row_limit;
    // The frame lies outside the entries: bottom is top + rows + 1 and right is left + width + 1,
    // so top 3 with 12 rows ends at 16. The letter limit is one past the last visible row's
    // letter, counted from the rows after capping: 12 rows give 'M' even with 30 entries.
    int rows, width, want_top, want_left, bottom, right;
    char letter_limit;
  } const cases[] = {
      {"centred, width 20", 5, 0, 0, 20, false, 12, 5, 20, 4, 31, 10, 52, 'F'},
      {"centred, width 21", 5, 0, 0, 21, false, 12, 5, 21, 4, 30, 10, 52, 'F'},
      {"lettered adds two columns", 5, 0, 0, 20, true, 12, 5, 22, 4, 30, 10, 53, 'F'},
      {"few entries take few rows", 3, 6, 10, 8, false, 12, 3, 8, 6, 10, 10, 19, 'D'},
      {"the row limit caps the rows", 30, 3, 2, 10, false, 12, 12, 10, 3, 2, 16, 13, 'M'},
  };
  for (const Case& c : cases) {
    const Window w = LayOutWindow(c.count, c.top, c.left, c.entry_width, c.lettered, "ze", 24, c.row_limit);
    EXPECT_EQ(w.rows, c.rows) << c.what;
    EXPECT_EQ(w.width, c.width) << c.what;
    EXPECT_EQ(w.top, c.want_top) << c.what;
    EXPECT_EQ(w.left, c.want_left) << c.what;
    EXPECT_EQ(w.bottom, c.bottom) << c.what;
    EXPECT_EQ(w.right, c.right) << c.what;
    EXPECT_EQ(w.letter_limit, c.letter_limit) << c.what;
    // The key set is padded with blanks to 40 characters.
    EXPECT_EQ(w.key_set, "ze" + std::string(38, ' ')) << c.what;
    EXPECT_EQ(w.current(), 1) << c.what;
  }
}

// The first two characters are an alignment code and are not shown: "10" is left, "01" right, "00"
// centred. Right alignment cuts from the front, the others from the end. An odd spare column goes
// to the right when centring, so "ab" in 7 gets two blanks before and three after.
TEST(AlignFrameText, AlignsAndCutsToTheFrame) {
  const std::string title = J(u8"10 [ｼﾞｬﾝﾙ選択]");
  struct Case {
    std::string coded;
    int w;
    std::string want;
  } const cases[] = {
      {title, 24, title.substr(2) + std::string(24 - (title.size() - 2), ' ')},
      {"01ESC:ab", 10, "    ESC:ab"},
      {"10abcdef", 4, "abcd"},
      {"01abcdef", 4, "cdef"},
      {"00ab", 7, "  ab   "},
      {"00abcdefgh", 5, "abcde"},  // a centred text longer than the frame is cut to it
      {"xxab", 7, "ab"},           // any other code: the text as it is
      {"10ab" + J(u8"選"), 3, "ab "},  // never half a character
      {"01" + J(u8"選") + "ab", 3, " ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(AlignFrameText(c.coded, c.w), c.want) << c.coded;
}

// A screen with double-width characters straddling the window's edges and mixed attributes.
void FillScreen(Console& con) {
  const std::string wide = J(u8"献立表示能力");
  // The leading dot on odd rows shifts the double-width characters by one column, so a given
  // window edge splits characters on rows of one parity and falls between them on the other.
  for (int row = 1; row <= 25; ++row) {
    con.Colour(row % 8, row % 3 == 0 ? 5 : 0);
    con.Locate(row, 1);
    con.Print(std::string(static_cast<size_t>(row % 2), '.') + wide + wide + wide + wide + wide + wide);
  }
}

// Holds the cells by value, so later drawing on the console cannot change it.
struct Snapshot {
  std::array<Cell, Screen::kRows * Screen::kCols> cells;
  explicit Snapshot(const Console& con) {
    for (int i = 0; i < Screen::kRows * Screen::kCols; ++i) cells[static_cast<size_t>(i)] = con.screen().AtIndex(i);
  }
};

// The ASSERT stops at the first differing cell and leaves only this helper; the calling test
// carries on.
void ExpectSameScreen(const Console& con, const Snapshot& before) {
  for (int i = 0; i < Screen::kRows * Screen::kCols; ++i)
    ASSERT_EQ(con.screen().AtIndex(i), before.cells[static_cast<size_t>(i)]) << "cell " << i;
}

TEST(WindowStack, CloseLeavesTheScreenAsItWas) {
  KeyConsole con;
  FillScreen(con);
  const Snapshot before(con);
  WindowStack ws(con);
  ws.SetColours(WindowColoursFor(Palette{}));
  // Odd and even left edges, so some frame edges cut a double-width character.
  Window& outer = ws.Open(8, 3, 10, 15, false, "ze", 0, 12);
  DrawFrame(con, ws.colours(), outer.top, outer.left, outer.bottom, outer.right, "10 a", "01b");
  // Overlaps the first window and passes its right edge: 10 + 15 + 1 = 26 against 21 + 12 + 1 =
  // 34, the letters adding two columns. What lies beneath it is therefore partly the outer frame,
  // and the windows must close in reverse order.
  Window& inner = ws.Open(3, 6, 21, 10, true, "ze", 0, 12);
  DrawFrame(con, ws.colours(), inner.top, inner.left, inner.bottom, inner.right, "10 c", "01d");
  EXPECT_EQ(ws.depth(), 2);
  ws.Close();
  ws.Close();
  EXPECT_EQ(ws.depth(), 0);
  ExpectSameScreen(con, before);
}

TEST(WindowStack, SavedRectangleRestoresElsewhere) {
  KeyConsole con;
  con.Locate(2, 3);
  con.Print("ab" + J(u8"表"));
  // The saved string carries the rectangle's size, so restoring needs only a new top left corner:
  // columns 3 to 6 come back as 40 to 43.
  const std::string saved = SaveRect(con, 2, 3, 2, 6);
  RestoreRect(con, 10, 40, saved);
  EXPECT_EQ(Cells(con.screen(), 10, 40, 43), "ab" + J(u8"表"));
}

TEST(WindowStack, FifthWindowAndCloseWithNoneAreFaults) {
  KeyConsole con;
  WindowStack ws(con);
  EXPECT_THROW(ws.Close(), WindowFault);
  EXPECT_THROW(ws.Top(), WindowFault);
  for (int i = 0; i < WindowStack::kMaxDepth; ++i) ws.Open(3, 0, 0, 10, false, "ze", 0, 12);
  EXPECT_THROW(ws.Open(3, 0, 0, 10, false, "ze", 0, 12), WindowFault);
  // The refused open leaves the depth unchanged.
  EXPECT_EQ(ws.depth(), WindowStack::kMaxDepth);
  EXPECT_THROW(ws.Open(0, 0, 0, 10, false, "ze", 0, 12), WindowFault);
}

TEST(WindowColoursFor, AccentFollowsTheDisplay) {
  for (const auto& [display, accent] : {std::pair{"COLOR", 2}, std::pair{"MONO", 3}, std::pair{"", 3}}) {
    Palette palette;
    palette.Set(display);
    const WindowColours c = WindowColoursFor(palette);
    const int got[] = {c.title_fg, c.title_bg, c.help_fg, c.help_bg, c.side_fg,
                       c.side_bg, c.entry_fg, c.entry_bg, c.cursor_fg, c.cursor_bg};
    // Only the title background, help background and side foreground take the accent; an empty
    // display setting gives the same accent as "MONO".
    const int want[] = {0, accent, 0, accent, accent, 0, 7, 0, 0, 6};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], want[i]) << display << " colour " << i + 1;
  }
}

TEST(DrawFrame, BorderTitleAndClearedInside) {
  KeyConsole con;
  FillScreen(con);
  Palette palette;
  palette.Set("COLOR");
  DrawFrame(con, WindowColoursFor(palette), 5, 10, 8, 19, "10 T", "01ESC");
  const Screen& s = con.screen();
  // Title and help text span the full ten columns, corners included; the side bars occupy only the
  // rows between them.
  EXPECT_EQ(Cells(s, 5, 10, 19), " T        ");
  EXPECT_EQ(Cells(s, 8, 10, 19), "       ESC");
  EXPECT_EQ(s.At(5, 10).attr, AttrOfColour(2, true));  // reverse green title bar
  for (int row = 6; row <= 7; ++row) {
    EXPECT_EQ(s.At(row, 10).code, 0x87) << row;
    EXPECT_EQ(s.At(row, 19).code, 0x87) << row;
    for (int col = 11; col <= 18; ++col) EXPECT_EQ(s.At(row, col).code, 0x20) << row << "," << col;
  }
  EXPECT_FALSE(con.cursor_shown());
}

TEST(PromptBox, ReturnsTheTextOrNothingAndPutsTheScreenBack) {
  struct Case {
    std::vector<KeyConsole::Key> keys;
    std::string want;
  } const cases[] = {
      {{{"A"}, {"\r"}}, "AMIZ.CSV    "},
      {{{"A"}, {"\x1b"}}, ""},  // ESC gives nothing even after typing
  };
  // Each case gets its own console, so typed keys and recorded cursor positions do not carry over.
  for (const Case& c : cases) {
    KeyConsole con;
    FillScreen(con);
    const Snapshot before(con);
    WindowStack ws(con);
    ws.SetColours(WindowColoursFor(Palette{}));
    con.Type(c.keys);
    const std::string got = PromptBox(ws, 10, 30, 20, 12, 12, "MIZ.CSV", J(u8"ﾌｧｲﾙ名"), J(u8"ESC:戻る"));
    // Typing starts before the initial text and inserts: "A" and "MIZ.CSV" make 8 characters,
    // returned padded to the field's 12.
    EXPECT_EQ(got, c.want);
    ExpectSameScreen(con, before);
    // The field was edited inside the box, one column in.
    EXPECT_EQ(con.seen().front().row, 10);
    EXPECT_EQ(con.seen().front().col, 31);
  }
}

}  // namespace
}  // namespace tui
