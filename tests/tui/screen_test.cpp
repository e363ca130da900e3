#include "tui/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tui/keys.h"
#include "text/sjis.h"

namespace tui {
namespace {

using text::sjis::Sj;

// Shift-JIS of the cells from c1 to c2 (a right half adds nothing).
std::string Cells(const Screen& s, int row, int c1, int c2) {
  std::string out;
  for (int c = c1; c <= c2; ++c) out += s.CellSjis(row, c);
  return out;
}

// Every left half is followed by its right half and every right half follows its left.
void ExpectNoSplitCharacter(const Screen& s) {
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      uint16_t code = s.At(r, c).code;
      // The two halves share a code except for bit 0x80, such as 0x4114 on the left and 0x4194 on
      // the right. The column tests come first so that At is not asked for a neighbour outside the
      // row.
      if (IsLeftHalf(code)) {
        EXPECT_TRUE(c < Screen::kCols && s.At(r, c + 1).code == (code | 0x80)) << r << "," << c;
      } else if (IsRightHalf(code)) {
        EXPECT_TRUE(c > 1 && s.At(r, c - 1).code == (code & ~0x80)) << r << "," << c;
      }
    }
  }
}

void ExpectSameCells(const Screen& a, const Screen& b) {
  for (int i = 0; i < Screen::kRows * Screen::kCols; ++i) {
    // A fatal assertion stops at the first differing cell, but it leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(a.AtIndex(i), b.AtIndex(i)) << "cell " << i;
  }
}

int CountPixels(const Screen& s) {
  int n = 0;
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) n += s.Pixel(x, y) != 0;
  }
  return n;
}

TEST(ScreenAttr, ColoursAndAttributes) {
  // The attribute spreads the colour number over its top bits: 1 sets 0x20, 4 sets 0x40 and 2 sets
  // 0x80, with 0x01 set as well. White, 7, is therefore 0xE1.
  EXPECT_EQ(AttrOfColour(7), kAttrWhite);
  EXPECT_EQ(AttrOfColour(6, true), kAttrYellowReverse);
  EXPECT_EQ(AttrOfColour(1), 0x21);
  EXPECT_EQ(AttrOfColour(2), 0x81);
  EXPECT_EQ(AttrOfColour(4), 0x41);
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(ColourOfAttr(AttrOfColour(n)), n);
    EXPECT_EQ(ColourOfAttr(AttrOfColour(n, true)), n);
  }
  struct Case {
    int colour;
    uint8_t attr;
  } cases[] = {{7, 0xE1}, {15, 0xE5}, {92, 0x65}, {0, 0x01}, {8, 0x05}, {0x70, 0xE5}, {0x12, 0x25}};
  // A high digit other than zero gives the colour and turns on reverse: 92 is 0x5C, so 5 gives
  // 0x60 and the result is 0x65. Otherwise the low three bits are the colour and bit 3 means
  // reverse, so 15 gives 0xE5 and 8 gives 0x05.
  for (const Case& c : cases) EXPECT_EQ(ColourBlockAttr(c.colour), c.attr) << c.colour;
}

TEST(KeySenseMask, ShiftAndGrph) {
  EXPECT_EQ(key::KeySenseMask(0), key::kShiftBit);
  EXPECT_EQ(key::KeySenseMask(1), key::kShiftBit);
  EXPECT_EQ(key::KeySenseMask(3), key::kGrphBit);
  EXPECT_EQ(key::KeySenseMask(2), key::kCtrlBit);
  EXPECT_EQ(key::KeySenseMask(0x13), key::kGrphBit);  // only the low four bits choose
}

TEST(ScreenPrint, DoubleByteCellsAndCellSjis) {
  Screen s;
  // 表 ends in 0x5C: it must stay one character, not become a backslash.
  EXPECT_EQ(s.Print(3, 5, Sj(u8"漢表A"), 0x41), 10);
  // The cell code is the JIS code with its bytes swapped and 0x20 taken from the first: 漢 is
  // 0x3441, which becomes 0x14 in the low byte and 0x41 in the high one.
  EXPECT_EQ(s.At(3, 5), (Cell{0x4114, 0x41}));
  EXPECT_EQ(s.At(3, 6), (Cell{0x4194, 0x41}));
  EXPECT_EQ(s.At(3, 7).code, 0x3D29);
  EXPECT_EQ(s.At(3, 8).code, 0x3DA9);
  EXPECT_EQ(s.At(3, 9), (Cell{'A', 0x41}));
  EXPECT_EQ(s.CellSjis(3, 7), "\x95\x5c");
  EXPECT_EQ(s.CellSjis(3, 8), "");
  EXPECT_EQ(s.CellSjis(3, 9), "A");
  EXPECT_EQ(Cells(s, 3, 5, 9), Sj(u8"漢表A"));
}

TEST(ScreenPrint, LeadBytesWithoutTrailAreOneColumnEach) {
  Screen s;
  // 0x87 and 0x96 followed by spaces are the block and bar graphics; 0x7F is no trail byte.
  EXPECT_EQ(s.Print(1, 1, "\x87  \x96 \x88\x7f\x89", kAttrWhite), 9);
  const uint16_t want[] = {0x87, 0x20, 0x20, 0x96, 0x20, 0x88, 0x7F, 0x89, 0x20};
  for (int c = 1; c <= 9; ++c) EXPECT_EQ(s.At(1, c).code, want[c - 1]) << c;
}

TEST(ScreenPrint, StopsAtColumn80) {
  struct Case {
    int col;
    std::string text, last_four;
  } cases[] = {
      {78, "AB" + Sj(u8"漢"), ".AB "},  // the character that does not fit becomes a blank
      {80, Sj(u8"漢") + "C", "... "},
      {79, Sj(u8"漢"), ".." + Sj(u8"漢")},
      {76, "ABCDEFG", "BCDE"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.Print(1, 77, "....", kAttrWhite);
    // A marker at the start of the next row would be overwritten if text ran on past column 80.
    s.Print(2, 1, "x", kAttrWhite);
    // 81 means that the row is full. Text starting in column 78 puts A in 78 and B in 79, and 漢
    // would need 80 and 81, so column 80 becomes blank.
    EXPECT_EQ(s.Print(1, c.col, c.text, kAttrWhite), 81) << c.col;
    EXPECT_EQ(Cells(s, 1, 77, 80), c.last_four) << c.col;
    EXPECT_EQ(s.At(2, 1).code, 'x') << "wrapped into the next row";
    ExpectNoSplitCharacter(s);
  }
}

TEST(ScreenPrint, OverwritingHalfACharacterBlanksTheOtherHalf) {
  struct Case {
    int col;
    std::string text, want;
  } cases[] = {
      {2, "A", " A" + Sj(u8"字表") + " "},
      {3, "B", Sj(u8"漢") + "B " + Sj(u8"表") + " "},
      {2, Sj(u8"字"), " " + Sj(u8"字") + " " + Sj(u8"表") + " "},
      {6, "CD", Sj(u8"漢字") + " CD"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.Print(1, 1, Sj(u8"漢字表"), kAttrWhite);
    // The three characters stand in columns 1-2, 3-4 and 5-6. Printing 字 in column 2 covers the
    // right half of the first and the left half of the second, so columns 1 and 4 have to turn
    // blank.
    s.Print(1, c.col, c.text, kAttrWhite);
    EXPECT_EQ(Cells(s, 1, 1, 7), c.want) << c.col;
    ExpectNoSplitCharacter(s);
  }
}

TEST(ScreenClear, BlankWhiteCellsAndBlackPlane) {
  Screen s;
  s.Print(4, 4, Sj(u8"漢"), AttrOfColour(2, true));
  s.Box(0, 0, 639, 399, 5, true);
  s.Clear();
  for (int i = 0; i < Screen::kRows * Screen::kCols; ++i) ASSERT_EQ(s.AtIndex(i), (Cell{0x20, 0xE1}));
  EXPECT_EQ(CountPixels(s), 0);
}

// A copy holds the plane as it was, and a screen assigned over one drawn elsewhere keeps
// nothing of its own drawing.
TEST(ScreenClear, CopiesAndAssignmentsCarryThePlane) {
  Screen drawn;
  drawn.Box(100, 300, 107, 315, 6, true);
  drawn.Line(0, 399, 639, 399, 2);
  const Screen copy = drawn;
  drawn.Clear();
  EXPECT_EQ(CountPixels(copy), 8 * 16 + 640);
  EXPECT_EQ(copy.Pixel(100, 300), 6);
  EXPECT_EQ(copy.Pixel(639, 399), 2);

  Screen other;
  other.Box(0, 0, 639, 15, 4, true);
  other = copy;
  EXPECT_EQ(CountPixels(other), 8 * 16 + 640);
  EXPECT_EQ(other.Pixel(0, 0), 0);
  other.Clear();
  EXPECT_EQ(CountPixels(other), 0);
}

TEST(ScreenGraphics, LinesAreTheSameInEitherDirectionWithoutGaps) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{0, 0, 10, 3}, {5, 20, 2, 0}, {7, 7, 7, 30}, {3, 9, 40, 9}, {6, 6, 6, 6}, {0, 399, 639, 0}};
  for (const Case& c : cases) {
    Screen a, b;
    a.Line(c.x1, c.y1, c.x2, c.y2, 3);
    b.Line(c.x2, c.y2, c.x1, c.y1, 3);
    EXPECT_EQ(a.Pixel(c.x1, c.y1), 3);
    EXPECT_EQ(a.Pixel(c.x2, c.y2), 3);
    // One pixel for each step along the longer axis, plus the starting one: from (0,0) to (10,3)
    // that makes 11. A higher count would mean doubled pixels, a lower one gaps.
    EXPECT_EQ(CountPixels(a), std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1) << c.x1;
    for (int y = 0; y < Screen::kHeight; ++y) {
      for (int x = 0; x < Screen::kWidth; ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
    }
  }
}

TEST(ScreenGraphics, ClippingBoxesAndErasing) {
  Screen s;
  s.Line(-50, 10, 700, 10, 3);
  s.Line(-1000, -1000, -5, -5, 3);
  // The ends are 4000000000 apart, more than a 32-bit int can hold, so clipping must not compute
  // that distance in an int.
  s.Line(2000000000, 5, -2000000000, 5, 6);
  EXPECT_EQ(CountPixels(s), 2 * Screen::kWidth);
  EXPECT_EQ(s.Pixel(0, 10), 3);
  EXPECT_EQ(s.Pixel(639, 5), 6);

  s.Clear();
  // The corners are given in reverse order. The box covers x 10 to 30 and y 5 to 20, 21 by 16
  // pixels. Its outline is two rows of 21 and two columns of the 14 rows between them, 70 pixels
  // in all.
  s.Box(30, 20, 10, 5, 4, false);
  EXPECT_EQ(s.Pixel(10, 5), 4);
  EXPECT_EQ(s.Pixel(30, 20), 4);
  EXPECT_EQ(s.Pixel(20, 5), 4);
  EXPECT_EQ(s.Pixel(10, 12), 4);
  EXPECT_EQ(s.Pixel(20, 12), 0);
  EXPECT_EQ(CountPixels(s), 2 * 21 + 2 * 14);
  s.Box(30, 20, 10, 5, 4, true);
  EXPECT_EQ(s.Pixel(20, 12), 4);
  EXPECT_EQ(s.Pixel(9, 12), 0);
  EXPECT_EQ(CountPixels(s), 21 * 16);
  // Drawing in colour 0 erases, in the same way as drawing in another colour.
  s.Line(0, 12, 639, 12, 0);
  EXPECT_EQ(s.Pixel(20, 12), 0);

  s.Box(-10, -10, 1000, 1000, 1, true);
  EXPECT_EQ(CountPixels(s), Screen::kWidth * Screen::kHeight);
}

TEST(ScreenGraphics, CellGraphicsIsTheMajorityColour) {
  // The first colour fills the first pixels of the cell and the rest colour fills what remains of
  // its 128. At 64 each, the lower colour number wins in both orders: 3 against 6.
  struct Case {
    int first_colour, first_count, rest_colour, want;
  } cases[] = {
      {2, 70, 5, 2}, {2, 58, 5, 5}, {6, 64, 3, 3}, {3, 64, 6, 3}, {7, 1, 0, 0}, {4, 128, 0, 4},
  };
  for (const Case& c : cases) {
    Screen s;
    s.Box(24, 0, 31, 399, 7, true);  // the neighbouring cells do not count
    for (int k = 0; k < 128; ++k) {
      // Row 2, column 3 covers x 16 to 23 and y 16 to 31, since a cell is 8 pixels wide and 16
      // high.
      int x = 16 + k % 8, y = 16 + k / 8;
      s.Line(x, y, x, y, k < c.first_count ? c.first_colour : c.rest_colour);
    }
    EXPECT_EQ(s.CellGraphics(2, 3), c.want) << c.first_colour << " x" << c.first_count;
  }
}

TEST(ScreenRowColours, ReverseNormalAndBlockCells) {
  Screen s;
  s.Box(0, 0, 39, 15, 1, true);   // blue behind columns 1-5
  s.Box(24, 0, 31, 15, 2, true);  // red behind column 4
  s.Box(40, 0, 47, 6, 2, true);   // 7 of the 16 pixel rows of column 6: not the majority
  s.Print(1, 1, "A", AttrOfColour(6, true));
  s.Print(1, 2, "BC", AttrOfColour(2));
  s.Print(1, 5, "\x87", AttrOfColour(4));
  const std::string colours = s.RowColours(1);
  ASSERT_EQ(colours.size(), 160u);
  // Two letters for each cell, text colour and then background. The reversed yellow A gives "ky",
  // B and C on blue give "gb", and the blank over red gives "wr". The block fills its cell, so
  // both letters are its own colour, "rr". Colour 2 is green in text but red in graphics.
  EXPECT_EQ(colours.substr(0, 14), "kygbgbwrrrwkwk");
  std::string plain;
  for (int i = 0; i < 80; ++i) plain += "wk";
  EXPECT_EQ(s.RowColours(2), plain);
}

TEST(ScreenRowText, MixedRow) {
  Screen s;
  // Each graphic code is a text of its own: 0x87 0x96 together, or 0x88 'Z', would be a pair.
  s.Print(1, 1, Sj(u8"漢") + "\xb1", kAttrWhite);
  s.Print(1, 4, "\x87", kAttrWhite);
  s.Print(1, 5, "\x96", kAttrWhite);
  s.Print(1, 6, "\x88", kAttrWhite);
  s.Print(1, 7, "Z\x07" + Sj(u8"表") + "\xa1\xdf\x85\x40", kAttrWhite);  // 0x8540: no character
  // Written straight into the cells, because Print keeps the halves paired.
  s.At(1, 20).code = 0x4114;  // left half without its right half
  s.At(1, 22).code = 0x4194;  // right half without its left half
  s.At(1, 80).code = 0x4114;  // left half in the last column
  // The visible part takes 12 columns, with the double-byte characters counted as two, and 68
  // blanks make up the 80. Control codes, undefined codes and lone halves turn into blanks, so the
  // row keeps its width.
  EXPECT_EQ(s.RowText(1), "漢ｱ█│ Z 表｡ﾟ" + std::string(68, ' '));
  EXPECT_EQ(s.RowText(25), std::string(80, ' '));
}

// Row 2, columns 10-12 cut 漢 (columns 9-10) on the left and 字 (12-13) on the right;
// row 3 holds 表 whole.
class ScreenBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.Print(2, 9, Sj(u8"漢"), 0xE1);
    s_.Print(2, 11, "B", 0xC5);
    s_.Print(2, 12, Sj(u8"字"), 0x41);
    s_.Print(3, 10, "C", 0xE1);
    s_.Print(3, 11, Sj(u8"表"), 0x21);
  }
  Screen s_;
};

TEST_F(ScreenBlock, SaveLayout) {
  // The header is width - 1 and height - 1. Each row then has five two-byte entries, for columns 9
  // to 13: the block and one margin column on each side, which holds the outer half of a cut
  // character. A left half stores its low code byte and the attribute with bit 0 cleared, 0xE1
  // becoming 0xE0; a right half stores the high byte and 0. An unused margin is two zero bytes on
  // the left and two spaces on the right.
  const std::string want = std::string("\x02\x01", 2) +
                           std::string("\x14\xe0\x41\x00" "B\xc5" "\x1b\x40" "\x7a\x00", 10) +
                           std::string("\x00\x00" "C\xe1" "\x29\x20" "\x3d\x00" "  ", 10);
  EXPECT_EQ(s_.SaveBlock(2, 10, 3, 12), want);
}

TEST_F(ScreenBlock, ClearThenRestoreBringsBackCutCharactersWhole) {
  const Screen before = s_;
  const std::string buf = s_.SaveBlock(2, 10, 3, 12);
  s_.ClearBlock(2, 10, 3, 12);
  // Clearing also blanks columns 9 and 13, the outer halves of the cut characters, so the restore
  // has to bring back cells outside the rectangle.
  EXPECT_EQ(Cells(s_, 2, 8, 14), std::string(7, ' '));
  EXPECT_EQ(Cells(s_, 3, 8, 14), std::string(7, ' '));
  EXPECT_EQ(s_.At(2, 11).attr, 0xC5) << "attributes are left alone";
  s_.RestoreBlock(2, 10, buf);
  ExpectSameCells(s_, before);
}

TEST_F(ScreenBlock, RestoreElsewhereTakesTheSizeFromTheHeader) {
  // The window code keeps the buffer in a larger area padded with spaces.
  s_.RestoreBlock(20, 40, s_.SaveBlock(2, 10, 3, 12) + "    ");
  // The saved left edge goes to column 40, so the cut 漢 begins one column before it, in 39.
  EXPECT_EQ(Cells(s_, 20, 38, 44), " " + Sj(u8"漢") + "B" + Sj(u8"字") + " ");
  EXPECT_EQ(Cells(s_, 21, 39, 43), " C" + Sj(u8"表") + " ");
  EXPECT_EQ(s_.At(20, 39).attr, 0xE1);
  EXPECT_EQ(s_.At(20, 41).attr, 0xC5);
  EXPECT_EQ(s_.At(20, 43).attr, 0x41);
  EXPECT_EQ(s_.At(21, 42).attr, 0x21);
  EXPECT_EQ(Cells(s_, 22, 1, 80), std::string(80, ' '));
  ExpectNoSplitCharacter(s_);
}

TEST_F(ScreenBlock, RestoreAtTheScreenEdgesLeavesNoHalfCharacter) {
  const std::string buf = s_.SaveBlock(2, 10, 3, 12);
  s_.RestoreBlock(10, 78, buf);  // 字 would end in column 81
  EXPECT_EQ(Cells(s_, 10, 77, 80), Sj(u8"漢") + "B ");
  EXPECT_EQ(Cells(s_, 11, 1, 1), " ");
  s_.RestoreBlock(12, 1, buf);  // 漢 would start in column 0
  EXPECT_EQ(Cells(s_, 12, 1, 4), " B" + Sj(u8"字"));
  s_.RestoreBlock(25, 1, buf);  // the second row would be row 26
  EXPECT_EQ(Cells(s_, 25, 1, 4), " B" + Sj(u8"字"));
  ExpectNoSplitCharacter(s_);
}

TEST_F(ScreenBlock, RestoreIgnoresABufferShorterThanItsHeader) {
  const Screen before = s_;
  const std::string buf = s_.SaveBlock(2, 10, 3, 12);
  // One missing byte is enough to drop the whole restore, so no row is written in part.
  s_.RestoreBlock(5, 5, buf.substr(0, buf.size() - 1));
  s_.RestoreBlock(5, 5, "");
  ExpectSameCells(s_, before);
}

// Black text (attribute 0x01) leaves a left-half entry whose attribute byte is 0, the mark
// of a right half; restoring it must not turn into a garbled character.
TEST_F(ScreenBlock, BlackDoubleByteTextSurvivesSaveAndRestore) {
  s_.Print(5, 10, Sj(u8"漢字") + "x", AttrOfColour(0));
  const Screen before = s_;
  const std::string buf = s_.SaveBlock(5, 10, 5, 14);
  s_.ClearBlock(5, 10, 5, 14);
  s_.RestoreBlock(5, 10, buf);
  ExpectSameCells(s_, before);
}

TEST(ScreenBlockOps, ClearBlockBlanksBothHalvesAtTheEdges) {
  struct Case {
    int left, right;
    std::string want;
  } cases[] = {
      {1, 3, "    de"},  // 漢 in columns 3-4: the last column holds its left half
      {4, 5, "ab   e"},  // the first column holds its right half
      {5, 5, "ab" + Sj(u8"漢") + " e"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.Print(4, 1, "ab" + Sj(u8"漢") + "de", 0x41);
    s.ClearBlock(4, c.left, 4, c.right);
    EXPECT_EQ(Cells(s, 4, 1, 6), c.want) << c.left;
    for (int col = 1; col <= 6; ++col) EXPECT_EQ(s.At(4, col).attr, 0x41);
  }
}

TEST(ScreenBlockOps, ColourBlockAndSetRowAttrTouchOnlyAttributes) {
  Screen s;
  s.Print(3, 1, "abcdef", kAttrWhite);
  s.ColourBlock(2, 3, 4, 5, 92);
  for (int r = 1; r <= 5; ++r) {
    for (int c = 1; c <= 7; ++c) {
      bool inside = r >= 2 && r <= 4 && c >= 3 && c <= 5;
      EXPECT_EQ(s.At(r, c).attr, inside ? 0x65 : 0xE1) << r << "," << c;
    }
  }
  EXPECT_EQ(Cells(s, 3, 1, 6), "abcdef");
  s.SetRowAttr(3, kAttrYellowReverse);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.At(3, c).attr, kAttrYellowReverse);
  EXPECT_EQ(s.At(2, 80).attr, 0xE1);
  EXPECT_EQ(s.At(4, 1).attr, 0xE1);
}

// Each row r holds "row r" and a double-byte character, in colour r % 8.
Screen NumberedRows() {
  Screen s;
  for (int r = 1; r <= Screen::kRows; ++r) {
    // Neighbouring rows differ in both text and colour, so a scroll that moved attributes along
    // with the characters would be noticed.
    s.Print(r, 1, "row " + std::to_string(r) + Sj(u8"漢"), AttrOfColour(r % 8));
    s.Print(r, 78, "|" + std::to_string(r % 10), AttrOfColour(r % 8, true));
  }
  return s;
}

TEST(ScreenBlockOps, ScrollRowsMoveCharactersOnly) {
  const Screen before = NumberedRows();
  Screen up = before;
  up.ScrollRowsUp(3, 15);
  Screen down = before;
  down.ScrollRowsDown(3, 15);
  for (int r = 1; r <= Screen::kRows; ++r) {
    // Row 15 has no source inside the range and keeps its characters, so after the scroll rows 14
    // and 15 read the same until row 15 is drawn anew. Scrolling down leaves row 3 doubled in the
    // same way.
    int from_up = (r >= 3 && r <= 14) ? r + 1 : r;
    int from_down = (r >= 4 && r <= 15) ? r - 1 : r;
    for (int c = 1; c <= Screen::kCols; ++c) {
      EXPECT_EQ(up.At(r, c).code, before.At(from_up, c).code) << r << "," << c;
      EXPECT_EQ(down.At(r, c).code, before.At(from_down, c).code) << r << "," << c;
      EXPECT_EQ(up.At(r, c).attr, before.At(r, c).attr);
      EXPECT_EQ(down.At(r, c).attr, before.At(r, c).attr);
    }
  }
  EXPECT_EQ(up.RowText(14), up.RowText(15));
  EXPECT_EQ(down.RowText(3), down.RowText(4));
}

TEST(ScreenBlockOps, CopyRowsScrollARectangle) {
  const Screen before = NumberedRows();
  // Cells are numbered from 0 along the rows, so row 6, column 2 is 5 * 80 + 1 = 401.
  auto cell = [](int r, int c) { return (r - 1) * 80 + (c - 1); };
  // Rows 6-9 of columns 2-6 up by one, then rows 5-8 down by one.
  Screen up = before;
  // The rectangles overlap, so the order of the rows matters. Moving up starts with the top row, 6
  // to 5, and works downwards.
  up.CopyRowsDown(cell(6, 2), cell(5, 2), 5, 4);
  Screen down = before;
  // Moving down starts with the bottom row, 8 to 9, and works upwards; starting at the top would
  // overwrite row 6 before it was copied.
  down.CopyRowsUp(cell(8, 2), cell(9, 2), 5, 4);
  for (int r = 1; r <= 12; ++r) {
    for (int c = 1; c <= 8; ++c) {
      bool in_cols = c >= 2 && c <= 6;
      int from_up = (in_cols && r >= 5 && r <= 8) ? r + 1 : r;
      int from_down = (in_cols && r >= 6 && r <= 9) ? r - 1 : r;
      EXPECT_EQ(up.At(r, c).code, before.At(from_up, c).code) << r << "," << c;
      EXPECT_EQ(down.At(r, c).code, before.At(from_down, c).code) << r << "," << c;
      EXPECT_EQ(up.At(r, c).attr, before.At(r, c).attr);
    }
  }
}

}  // namespace
}  // namespace tui
