#include "tui/terminal_cells.h"

#include <cwchar>

#include "text/sjis.h"

namespace tui {
namespace {

constexpr short kBlack = 0, kWhite = 7;

// Text colours carry blue in bit 0, green in bit 1, red in bit 2; curses puts red in bit 0.
short CursesOfText(int n) { return static_cast<short>(((n & 1) << 2) | (n & 2) | ((n & 4) >> 2)); }
// Graphics colours: blue bit 0, red bit 1, green bit 2.
short CursesOfGraphics(int g) {
  return static_cast<short>(((g >> 1) & 1) | (((g >> 2) & 1) << 1) | ((g & 1) << 2));
}

}  // namespace

bool StartsWidePair(const Screen& screen, int row, int col) {
  const uint16_t code = screen.At(row, col).code;
  return col < Screen::kCols && IsLeftHalf(code) && screen.At(row, col + 1).code == (code | 0x80);
}

CellLook LookOfCell(const Screen& screen, int row, int col, bool wide_pair) {
  const Cell& cell = screen.At(row, col);
  const int colour = ColourOfAttr(cell.attr);
  CellLook look;
  look.reverse = (cell.attr & kAttrReverse) != 0;
  if (look.reverse) {
    look.fg = kBlack, look.bg = CursesOfText(colour);
  } else {
    look.fg = CursesOfText(colour), look.bg = CursesOfGraphics(screen.CellGraphics(row, col));
  }
  if (!(cell.attr & kAttrVisible)) {
    look.blank_after = wide_pair;
  } else if (wide_pair) {
    const std::string bytes = screen.CellSjis(row, col);
    const char32_t cp =
        bytes.size() == 2 ? text::sjis::ToUnicode(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1])) : 0;
    if (cp == 0) {
      look.blank_after = true;
    } else {
      look.glyph = cp;
      // An ambiguous-width glyph is drawn one column wide here: a blank keeps the columns.
      look.blank_after = wcwidth(static_cast<wchar_t>(cp)) != 2;
    }
  } else if (!IsWide(cell.code)) {
    const auto b = static_cast<uint8_t>(cell.code);
    if (b == 0x87) {
      // The full block: a blank in the cell's colour, so no terminal disagrees on its width.
      look.bg = CursesOfText(colour);
    } else if (b == 0x96) {
      look.glyph = U'│';
    } else if ((b >= 0x20 && b < 0x7F) || text::sjis::IsKana(b)) {
      const char32_t cp = text::sjis::ToUnicode(b);
      if (cp != 0) look.glyph = cp;
    }
    // Anything else (a control code, a lone lead byte) shows as a blank.
  }
  // Black on black shows nothing but its blank: drawn as a blank on black (both columns of a
  // double-width character).
  if (look.fg == kBlack && look.bg == kBlack) look.fg = kWhite, look.glyph = U' ', look.blank_after = wide_pair;
  return look;
}

}  // namespace tui
