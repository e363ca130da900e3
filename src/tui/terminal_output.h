// The bytes that take a terminal from what it shows to the next frame of the cell screen: only
// the cells that changed, reached by the shortest cursor move the terminal offers, with colour
// changes only where the colour changes, and a scroll where rows moved by one. Plain functions
// of what the terminal shows and what it should show, so what goes out is tested without one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tui/screen.h"

namespace tui {

// The terminal's capabilities as terminfo strings; an empty string is one it lacks. cup is
// always there (a terminal without it is refused before).
struct TerminalCaps {
  std::string cup, hpa, cuf, cud, cud1, cr, ech, el, rep, csr, ind, ri, setaf, setab, sgr0, rev,
      clear, civis, cnorm, cvvis;
  bool colour = false;             // setaf and setab with at least the eight colours
  bool bce = false;                // erased cells take the current background, not the default
  bool last_cell_scrolls = false;  // writing the bottom right cell scrolls the screen
  int lines = Screen::kRows, cols = Screen::kCols;  // the terminal's size
};

// The capabilities of the terminal that setupterm or newterm set up.
TerminalCaps CapsOfTerminal();

// One cell as a terminal shows it.
struct TermCell {
  enum Kind : uint8_t { kNarrow, kWideLeft, kWideRight, kUnknown };
  char32_t glyph = U' ';  // the right half of a wide character holds 0
  // Curses colours; -1 the terminal's default. A blank keeps its foreground too, as the
  // terminal's cursor may show it.
  int8_t fg = -1, bg = -1;
  bool reverse = false;     // on a terminal without colours
  Kind kind = kUnknown;     // kUnknown: whatever the terminal shows there, it is drawn anew
  bool operator==(const TermCell&) const = default;
};
using TermFrame = std::array<TermCell, Screen::kRows * Screen::kCols>;

// The screen as the terminal is to show it, with colours or (colour false) reverse only.
// Needs a UTF-8 LC_CTYPE, as LookOfCell does.
TermFrame FrameOfScreen(const Screen& screen, bool colour);

// What the terminal shows as far as it is known.
struct TermState {
  TermFrame cells{};
  int row = -1, col = -1;  // the cursor, from 0; -1 when not known
  bool attrs_known = false;
  int8_t fg = -1, bg = -1;  // the colours in effect (-1 the default)
  bool reverse = false;
  int visibility = -1;  // the cursor's, as curs_set counts: 0 hidden, 1 normal, 2 very visible
  // The scroll region, from 0 (-1 when not known). A region once set stays for the next
  // scroll of the same rows; moves and writes never depend on it.
  int top = -1, bottom = -1;
};

// Clears the terminal in its default colours; every cell is then known as a default blank.
// Erased cells, here and by the erases and scrolls of an update, are taken to have the
// colours in effect where the terminal fills with them (bce), as curses takes them.
std::string ClearTerminal(const TerminalCaps& caps, TermState& state);
// Gives the terminal back as it was found: the whole screen scrolls, default colours.
std::string ResetTerminal(const TerminalCaps& caps, TermState& state);
// The rows of the screen the terminal shows: all 25, or the first 24 on a terminal of 24
// rows, where the last row (the title) is left out.
int ShownRows(const TerminalCaps& caps);
// The bytes that make the terminal show want, as far as it shows the screen; state follows
// them.
std::string UpdateTerminal(const TerminalCaps& caps, TermState& state, const TermFrame& want);
// Hides the cursor (visibility 0), or puts it at (row, col) from 0 and shows it; a cursor on a
// row the terminal does not show is hidden.
std::string PlaceCursor(const TerminalCaps& caps, TermState& state, int visibility, int row, int col);

}  // namespace tui
