// The 80 x 25 text screen as cells of a 16-bit code and an 8-bit attribute, the 640 x 400
// graphics plane behind it, and the block operations that work on cells directly.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

// A cell: a half-width character has its byte in the low byte and 0 in the high byte.
// A double-width character takes two cells: the left cell holds (JIS second byte << 8) |
// (JIS first byte - 0x20), the right cell the same code with bit 7 of the low byte set.
struct Cell {
  uint16_t code = 0x20;
  uint8_t attr = 0xE1;
  bool operator==(const Cell&) const = default;
};

// Attribute bits.
inline constexpr uint8_t kAttrVisible = 0x01, kAttrBlink = 0x02, kAttrReverse = 0x04,
                         kAttrUnderline = 0x08, kAttrVLine = 0x10, kAttrBlue = 0x20,
                         kAttrRed = 0x40, kAttrGreen = 0x80;
inline constexpr uint8_t kAttrWhite = 0xE1, kAttrYellowReverse = 0xC5;

// Visible attribute of text colour n (0 black ... 7 white): blue bit 0, green bit 1, red bit 2.
uint8_t AttrOfColour(int n, bool reverse = false);
// Text colour number (0-7) of an attribute.
int ColourOfAttr(uint8_t attr);
// The graphics colour number that looks like text colour n (the two are numbered differently:
// text 2 is green and 4 red, graphics 2 is red and 4 green).
constexpr int GraphicsOfText(int n) { return (n & 1) | ((n & 4) ? 2 : 0) | ((n & 2) ? 4 : 0); }
// The attribute ColourBlock writes for a colour number 0-127 (background * 16 + foreground
// means that background in reverse video).
uint8_t ColourBlockAttr(int c);

inline bool IsWide(uint16_t code) { return (code >> 8) != 0; }
inline bool IsLeftHalf(uint16_t code) { return IsWide(code) && (code & 0x80) == 0; }
inline bool IsRightHalf(uint16_t code) { return IsWide(code) && (code & 0x80) != 0; }

class Screen {
 public:
  static constexpr int kRows = 25, kCols = 80, kWidth = 640, kHeight = 400;

  Screen();
  Screen(const Screen& other);
  Screen& operator=(const Screen& other);

  // Rows and columns count from 1.
  Cell& At(int row, int col) { return cells_[Index(row, col)]; }
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  // Cell number (row - 1) * 80 + (col - 1), as the block copies address cells.
  Cell& AtIndex(int i) { return cells_[static_cast<size_t>(i)]; }
  const Cell& AtIndex(int i) const { return cells_[static_cast<size_t>(i)]; }

  // Writes Shift-JIS text from (row, col) in one attribute and returns the column after it.
  // Stops at column 80; a double-byte character that would not fit whole becomes a blank.
  // A lead byte without a valid trail byte is a one-column cell of its own (0x87, 0x96 are
  // the block and bar graphics). Halves of wide characters cut by the write are blanked.
  int Print(int row, int col, std::string_view sjis, uint8_t attr);

  // All cells blank in white, graphics plane black.
  void Clear();

  // Graphics plane: pixel colours 0-7 (0 black, 1 blue, 2 red, 3 magenta, 4 green, 5 cyan,
  // 6 yellow, 7 white). Coordinates outside the plane are clipped.
  uint8_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y * kWidth + x)]; }
  void Line(int x1, int y1, int x2, int y2, int colour);
  void Box(int x1, int y1, int x2, int y2, int colour, bool filled);
  // The graphics colour covering most of the 8 x 16 pixels behind a cell (ties to the lower).
  int CellGraphics(int row, int col) const;

  // Block operations. Rows and columns from 1; none moves a cursor or uses a colour.
  void ScrollRowsUp(int top, int bottom);
  void ScrollRowsDown(int top, int bottom);
  void CopyRowsDown(int src_cell, int dst_cell, int width, int count);
  void CopyRowsUp(int src_cell, int dst_cell, int width, int count);
  void SetRowAttr(int row, uint8_t attr);
  // Block buffer: 2 + h * (2w + 4) bytes (see the layout in screen.cpp). SaveBlock returns
  // the buffer; RestoreBlock takes the size from its first two bytes.
  std::string SaveBlock(int top, int left, int bottom, int right) const;
  void RestoreBlock(int top, int left, std::string_view buffer);
  void ClearBlock(int top, int left, int bottom, int right);
  void ColourBlock(int top, int left, int bottom, int right, int colour);

  // Row r (1-25) as UTF-8: a double-width character once for its two cells, half-width
  // katakana as U+FF61-U+FF9F, 0x87 as U+2588, 0x96 as U+2502, a lone lead byte or any other
  // unprintable code as a blank. Always 80 columns, nothing trimmed.
  std::string RowText(int row) const;
  // What a person sees in each cell of row r: two letters per cell, foreground then
  // background, from "kbrmgcyw". A reverse cell is black on its colour; any other cell is its
  // colour over the graphics colour behind it.
  std::string RowColours(int row) const;

  // Shift-JIS bytes of a cell's character (one or two bytes; empty for a right half).
  std::string CellSjis(int row, int col) const;

 private:
  static size_t Index(int row, int col) { return static_cast<size_t>((row - 1) * kCols + (col - 1)); }
  void PutCell(int row, int col, Cell c);
  void SetPixel(int x, int y, int colour);

  std::array<Cell, kRows * kCols> cells_{};
  // Taken zeroed from calloc, so the pages of the plane nothing has drawn on (most of it, on
  // most screens) are never touched; Clear blanks only the rows drawn on since the last one.
  struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], FreeBytes> pixels_;
  int drawn_top_ = kHeight, drawn_bottom_ = -1;
};

}  // namespace tui
