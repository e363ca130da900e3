// Pop-up windows: the stack of up to four open list windows, each saving the screen under it
// when it opens and putting it back when it closes; the ten window colours; framed
// rectangles; saved screen rectangles; and the prompt box that asks for one short text.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tui/console.h"
#include "tui/message_line.h"

namespace tui {

// Text colour numbers 0-7; a foreground of 0 with a background gives reverse video in the
// background's colour.
struct WindowColours {
  int title_fg = 0, title_bg = 0;    // the frame's title bar
  int help_fg = 0, help_bg = 0;      // the frame's help line
  int side_fg = 0, side_bg = 0;      // the two side columns and the inside
  int entry_fg = 0, entry_bg = 0;    // list rows
  int cursor_fg = 0, cursor_bg = 0;  // the list row under the cursor
};

// The window colours that go with the colour slots: a solid frame in the accent colour of
// slot 2 (green in colour, cyan otherwise), white entries and a yellow cursor bar. Set at
// start-up and whenever the display setting changes.
WindowColours WindowColoursFor(const Palette& palette);

// One open list window: the list's geometry and where the pick list left its cursor.
struct Window {
  int count = 1;             // entries of the list (at least 1)
  int rows = 1;              // list rows shown: the smaller of count and the row limit
  int width = 1;             // columns of a list row: the entry width, plus 2 when lettered
  std::string key_set;       // the permitted-key set, blank-padded to 40 bytes
  int top = 4, left = 1;     // the frame's title bar row and left side column
  int bottom = 6, right = 3; // the frame's help line row (top + rows + 1), right side (left + width + 1)
  bool lettered = false;     // rows carry the letters A, B, ... that choose them
  int help_row = 0;          // row of the help text of the entry under the cursor, 0 for none
  int first_entry = 1;       // entry (1-based) shown on the first list row
  int cursor_row = 1;        // list row (1 to rows) under the cursor
  char letter_limit = 'B';   // the letter after the last row's letter
  float ratio = 1;           // count / rows, for the scroll marker

  int current() const { return first_entry + cursor_row - 1; }
};

// The geometry of a window as opening it computes it. top 0 means row 4; left 0 centres the
// frame's list rows: left = INT((80 - width) / 2) + 1. Throws WindowFault when count or
// row_limit is below 1.
Window LayOutWindow(int count, int top, int left, int entry_width, bool lettered,
                    std::string_view key_set, int help_row, int row_limit);

// A program fault in the use of windows (a fifth window, a close with none open). It ends
// the run: main reports what() after the terminal is restored, with status 1.
class WindowFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class WindowStack {
 public:
  static constexpr int kMaxDepth = 4;

  explicit WindowStack(Console& con) : con_(con) {}

  Console& con() { return con_; }
  // Depth 0 and every window colour 0 (start-up, before the colours are set).
  void Reset();
  void SetColours(const WindowColours& c) { colours_ = c; }
  const WindowColours& colours() const { return colours_; }

  // Pushes a window laid out as LayOutWindow says and saves the screen under its frame; draws
  // nothing (the pick list draws the frame and the rows). A fifth window throws WindowFault.
  Window& Open(int count, int top, int left, int entry_width, bool lettered,
               std::string_view key_set, int help_row, int row_limit);
  // Puts back the screen saved by the top window and pops it; throws WindowFault when none
  // is open.
  void Close();
  // The top window, which callers may adjust (first entry, cursor row) before a pick list
  // runs; throws WindowFault when none is open.
  Window& Top();
  int depth() const { return depth_; }

 private:
  Console& con_;
  WindowColours colours_{};
  std::array<Window, kMaxDepth> windows_{};
  std::array<std::string, kMaxDepth> saved_{};
  int depth_ = 0;
};

// A frame title or help text aligned to exactly w bytes by its two-character code, which is
// removed: "10" left (cut at the right), "01" right (cut at the left), "00" centred (cut at
// the right when longer); any other code: the rest unchanged. A character cut by the edge
// becomes a blank.
std::string AlignFrameText(std::string_view coded, int w);

// Draws a frame: the title in the title bar colours on the top row, the help text in the help
// line colours on the bottom row, and between them full-block sides with the inside blanked,
// in the side colours. Texts begin with an alignment code; the cursor is left hidden.
void DrawFrame(Console& con, const WindowColours& colours, int top, int left, int bottom,
               int right, std::string_view title, std::string_view help);

// The characters and attributes of a screen rectangle, with its size, to put back later.
std::string SaveRect(const Console& con, int top, int left, int bottom, int right);
// Puts a saved rectangle back with its top left corner at (top, left): the area is blanked
// first, so a double-width character cut by its edge is removed whole, then restored whole.
void RestoreRect(Console& con, int top, int left, std::string_view saved);

// Asks for a text in a small frame from (row - 1, col - 1) to (row + 1, col + box_width + 1):
// the label as its title, the help at its foot, the text edited at (row, col + 1) in a field
// of field_width places holding text_width bytes (a longer text scrolls within the places),
// with RET or ESC to end. Returns the typed text (text_width bytes), or "" after ESC. The
// screen under the box is put back; the window stack is not used.
std::string PromptBox(WindowStack& windows, int row, int col, int box_width, int field_width,
                      int text_width, std::string_view text, std::string_view label,
                      std::string_view help);

}  // namespace tui
