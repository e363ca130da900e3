// How the terminal shows a cell of the screen: the glyph and the colours a person sees there.
// A plain function of the cell screen, so its rules are tested without a terminal.
#pragma once

#include "tui/screen.h"

namespace tui {

struct CellLook {
  char32_t glyph = U' ';
  short fg = 7, bg = 0;      // curses colour numbers (0 black, 1 red, 2 green, ... 7 white)
  bool reverse = false;      // a reverse cell, for a terminal without colours
  bool blank_after = false;  // a double-width character drawn one column wide: a blank follows
  bool operator==(const CellLook&) const = default;
};

// The look of the cell at (row, col). With wide_pair the cell is the left half of a
// double-width character whose right half is the next cell, and the look covers both.
// Needs a UTF-8 LC_CTYPE, which tells the glyphs that a terminal draws one column wide.
CellLook LookOfCell(const Screen& screen, int row, int col, bool wide_pair);

// Whether the cell at (row, col) starts a double-width character drawn over it and the next.
bool StartsWidePair(const Screen& screen, int row, int col);

}  // namespace tui
