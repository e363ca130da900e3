/*
 * Checks how one cell of a Screen is turned into what curses should draw: a glyph, two colours, a
 * reverse flag and whether a blank follows. Each check prints Shift-JIS bytes, asks StartsWidePair
 * whether the cell begins a two-byte character, and hands that answer to LookOfCell. A second test
 * splits a pair at the right edge.
 */
#include "tui/terminal_cells.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tui {
namespace {

// curses colour numbers
constexpr short kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kWhite = 7;

TEST(TerminalCells, GlyphAndColoursOfEachKindOfCell) {
  // The locale is process-wide and outlives this test. In the default C locale the C library has
  // no useful column widths for characters such as 漢.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  struct Case {
    std::string what, text;
    uint8_t attr;
    int band;  // graphics colour behind the cell
    // Written as glyph, fg, bg, reverse, blank_after; flags a case leaves out take their defaults.
    CellLook want;
  } const cases[] = {
      {"a letter", "A", kAttrWhite, 0, {U'A', kWhite, kBlack}},
      {"text green (2) is curses green", "A", AttrOfColour(2), 0, {U'A', kGreen, kBlack}},
      {"text red (4) is curses red", "A", AttrOfColour(4), 0, {U'A', kRed, kBlack}},
      {"over a blue band (graphics 1)", "A", kAttrWhite, 1, {U'A', kWhite, kBlue}},
      {"over a green band (graphics 4)", "A", kAttrWhite, 4, {U'A', kWhite, kGreen}},
      {"reverse: black on the cell's colour, the band hidden", "A", kAttrYellowReverse, 1,
       {U'A', kBlack, kYellow, true}},
      {"half-width katakana", "\xB1", kAttrWhite, 0, {U'\uFF71', kWhite, kBlack}},
      {"the full block: a blank in the cell's colour", "\x87", AttrOfColour(6), 0, {U' ', kYellow, kYellow}},
      {"the bar", "\x96", kAttrWhite, 0, {U'│', kWhite, kBlack}},
      {"a lone lead byte", "\x82", kAttrWhite, 0, {U' ', kWhite, kBlack}},
      {"a control code", "\x01", kAttrWhite, 0, {U' ', kWhite, kBlack}},
      {"black text on black shows only its blank", "A", AttrOfColour(0), 0, {U' ', kWhite, kBlack}},
      {"a black double-width character on black: two blanks", "\x8A\xBF", AttrOfColour(0), 0,
       {U' ', kWhite, kBlack, false, true}},
      {"a double-width character", "\x8A\xBF", kAttrWhite, 0, {U'漢', kWhite, kBlack}},
      {"an arrow, drawn one column wide, is followed by a blank", "\x81\xAA", kAttrWhite, 0,
       {U'↑', kWhite, kBlack, false, true}},
      {"a pair with no Unicode form is two blanks", "\x85\x40", kAttrWhite, 0, {U' ', kWhite, kBlack, false, true}},
  };
  for (const Case& c : cases) {
    Screen screen;
    // Pixels 0 to 639 by 0 to 15 are exactly text row 1: 80 columns of 8 pixels, 16 lines high.
    if (c.band != 0) screen.Box(0, 0, 639, 15, c.band, true);
    screen.Print(1, 1, c.text, c.attr);
    const bool wide = StartsWidePair(screen, 1, 1);
    // Two bytes mean two cells even when the pair has no Unicode form, as with 85 40; a lone lead
    // byte stays narrow.
    EXPECT_EQ(wide, c.text.size() == 2) << c.what;
    const CellLook got = LookOfCell(screen, 1, 1, wide);
    EXPECT_EQ(got.glyph, c.want.glyph) << c.what;
    EXPECT_EQ(got.fg, c.want.fg) << c.what;
    EXPECT_EQ(got.bg, c.want.bg) << c.what;
    EXPECT_EQ(got.reverse, c.want.reverse) << c.what;
    EXPECT_EQ(got.blank_after, c.want.blank_after) << c.what;
  }
}

TEST(TerminalCells, AHalfWithoutItsPartnerIsNoPair) {
  Screen screen;
  screen.Print(1, 79, "\x8A\xBF", kAttrWhite);
  EXPECT_TRUE(StartsWidePair(screen, 1, 79));
  // 0xBF alone would be a half-width katakana, so only its left neighbour shows that it is a right
  // half.
  EXPECT_FALSE(StartsWidePair(screen, 1, 80));
  screen.Print(1, 80, "x", kAttrWhite);  // breaks the pair: its left half becomes a blank
  EXPECT_FALSE(StartsWidePair(screen, 1, 79));
  EXPECT_EQ(LookOfCell(screen, 1, 79, false).glyph, U' ');
}

}  // namespace
}  // namespace tui
