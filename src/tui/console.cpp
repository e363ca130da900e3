#include "tui/console.h"

#include "tui/keys.h"

namespace tui {

void Console::Init() {
  screen_.Clear();
  attr_ = kAttrWhite;
  bg_ = 0;
  row_ = 1, col_ = 1;
}

void Console::Locate(int row, int col) {
  row_ = row;
  col_ = col;
}

void Console::Colour(int fg) { Colour(fg, bg_); }

void Console::Colour(int fg, int bg) {
  bg_ = bg;
  attr_ = (fg == 0 && bg != 0) ? AttrOfColour(bg & 7, true) : AttrOfColour(fg & 7);
}

void Console::Print(std::string_view sjis) {
  if (row_ < 1 || row_ > Screen::kRows || col_ < 1) return;
  if (col_ > Screen::kCols) return;
  col_ = screen_.Print(row_, col_, sjis, attr_);
  // A print that fills the row leaves the cursor at the start of the next one, as on the
  // original screen; the last row never scrolls.
  if (col_ > Screen::kCols) {
    if (row_ < Screen::kRows)
      ++row_, col_ = 1;
    else
      col_ = Screen::kCols;
  }
}

void Console::ClearScreen() { screen_.Clear(); }

int Console::KeySense(int key_number) const {
  return (ModifierStatus() & key::KeySenseMask(key_number)) != 0 ? -1 : 0;
}

}  // namespace tui
