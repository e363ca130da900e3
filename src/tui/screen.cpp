// Cells, graphics plane and block operations of the text screen.
//
// Block buffer of a rectangle of w columns and h rows, as SaveBlock writes it:
//   byte 0: w - 1, byte 1: h - 1, then one record of 2w + 4 bytes per row:
//   [lead slot][entry 0] ... [entry w - 1][trailing slot], every slot and entry two bytes.
// An entry is (code low byte, attribute) for a half-width character, (low byte, attribute
// with bit 0 cleared) for a left half and (high byte, 0) for a right half. The lead slot
// holds the left half of a character whose right half is the row's first cell (else 0, 0),
// the trailing slot the right half of one whose left half is the row's last cell (else two
// spaces), so that a character cut by either edge comes back whole.
#include "tui/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "text/sjis.h"

namespace tui {
namespace {

constexpr uint16_t kBlank = 0x20;
constexpr uint8_t kFullBlock = 0x87, kBar = 0x96;

// Letters of the colours a person sees, indexed by text colour and by graphics colour.
constexpr char kTextLetters[] = "kbgcrmyw";
constexpr char kGraphicsLetters[] = "kbrmgcyw";

bool InScreen(int row, int col) {
  return row >= 1 && row <= Screen::kRows && col >= 1 && col <= Screen::kCols;
}

// The cell code of a Shift-JIS pair: JIS second byte high, JIS first byte - 0x20 low.
uint16_t LeftCode(uint8_t lead, uint8_t trail) {
  uint16_t jis = text::sjis::ToJis(lead, trail);
  return static_cast<uint16_t>(((jis & 0xFF) << 8) | (((jis >> 8) - 0x20) & 0x7F));
}

std::pair<uint8_t, uint8_t> SjisOfWide(uint16_t code) {
  uint16_t jis = static_cast<uint16_t>((((code & 0x7F) + 0x20) << 8) | (code >> 8));
  return text::sjis::FromJis(jis);
}

}  // namespace

uint8_t AttrOfColour(int n, bool reverse) {
  uint8_t a = kAttrVisible;
  if (n & 1) a |= kAttrBlue;
  if (n & 2) a |= kAttrGreen;
  if (n & 4) a |= kAttrRed;
  if (reverse) a |= kAttrReverse;
  return a;
}

int ColourOfAttr(uint8_t attr) {
  return ((attr & kAttrBlue) ? 1 : 0) | ((attr & kAttrGreen) ? 2 : 0) | ((attr & kAttrRed) ? 4 : 0);
}

uint8_t ColourBlockAttr(int c) {
  unsigned v = static_cast<unsigned>(c) & 0xFF;
  if (v & 0xF0) v = (v >> 4) + 8;
  return static_cast<uint8_t>(AttrOfColour(static_cast<int>(v & 7), (v & 8) != 0));
}

Screen::Screen() : pixels_(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(kWidth * kHeight), 1))) {
  if (pixels_ == nullptr) throw std::bad_alloc();
  Clear();
}

Screen::Screen(const Screen& other) : Screen() { *this = other; }

Screen& Screen::operator=(const Screen& other) {
  if (this == &other) return *this;
  Clear();
  cells_ = other.cells_;
  if (other.drawn_top_ <= other.drawn_bottom_) {
    const size_t from = static_cast<size_t>(other.drawn_top_ * kWidth);
    std::memcpy(&pixels_[from], &other.pixels_[from],
                static_cast<size_t>((other.drawn_bottom_ - other.drawn_top_ + 1) * kWidth));
  }
  drawn_top_ = other.drawn_top_;
  drawn_bottom_ = other.drawn_bottom_;
  return *this;
}

void Screen::Clear() {
  cells_.fill(Cell{kBlank, kAttrWhite});
  if (drawn_top_ <= drawn_bottom_) {
    std::memset(&pixels_[static_cast<size_t>(drawn_top_ * kWidth)], 0,
                static_cast<size_t>((drawn_bottom_ - drawn_top_ + 1) * kWidth));
  }
  drawn_top_ = kHeight;
  drawn_bottom_ = -1;
}

// Writes one cell and blanks the partner of any wide character it breaks, so a right half
// always follows its left half. A right half is written just after its own left half, so
// its left neighbour is never a victim.
void Screen::PutCell(int row, int col, Cell c) {
  if (!InScreen(row, col)) return;
  Cell& old = At(row, col);
  if (IsLeftHalf(old.code) && col < kCols && IsRightHalf(At(row, col + 1).code)) {
    At(row, col + 1).code = kBlank;
  }
  if (IsRightHalf(old.code) && !IsRightHalf(c.code) && col > 1 && IsLeftHalf(At(row, col - 1).code)) {
    At(row, col - 1).code = kBlank;
  }
  old = c;
}

int Screen::Print(int row, int col, std::string_view text, uint8_t attr) {
  if (!InScreen(row, col)) return col;
  size_t i = 0;
  while (i < text.size() && col <= kCols) {
    auto b = static_cast<uint8_t>(text[i]);
    if (text::sjis::CharLength(text, i) == 2) {
      if (col == kCols) {
        // Half a character on the last column would leave a left half without its right.
        PutCell(row, col, Cell{kBlank, attr});
      } else {
        uint16_t code = LeftCode(b, static_cast<uint8_t>(text[i + 1]));
        PutCell(row, col, Cell{code, attr});
        PutCell(row, col + 1, Cell{static_cast<uint16_t>(code | 0x80), attr});
      }
      col += 2;
      i += 2;
    } else {
      PutCell(row, col, Cell{b, attr});
      ++col;
      ++i;
    }
  }
  return std::min(col, kCols + 1);
}

void Screen::SetPixel(int x, int y, int colour) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  pixels_[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(colour & 7);
  drawn_top_ = std::min(drawn_top_, y);
  drawn_bottom_ = std::max(drawn_bottom_, y);
}

void Screen::Line(int x1, int y1, int x2, int y2, int colour) {
  // Coordinates are the machine's 16-bit integers; held to that range, a line with a point
  // far off the plane takes at most 65536 steps instead of billions.
  for (int* v : {&x1, &y1, &x2, &y2}) *v = std::clamp(*v, -32768, 32767);
  // Always drawn from the same end, so both orders of the points give the same pixels.
  if (std::pair(x2, y2) < std::pair(x1, y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if ((x1 < 0 && x2 < 0) || (x1 >= kWidth && x2 >= kWidth) || (y1 < 0 && y2 < 0) ||
      (y1 >= kHeight && y2 >= kHeight)) {
    return;
  }
  int x = x1, y = y1;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    SetPixel(x, y, colour);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void Screen::Box(int x1, int y1, int x2, int y2, int colour, bool filled) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 < 0 || x1 >= kWidth || y2 < 0 || y1 >= kHeight) return;
  const int cx1 = std::max(x1, 0), cx2 = std::min(x2, kWidth - 1);
  const int cy1 = std::max(y1, 0), cy2 = std::min(y2, kHeight - 1);
  for (int y = cy1; y <= cy2; ++y) {
    if (filled || y == y1 || y == y2) {
      for (int x = cx1; x <= cx2; ++x) SetPixel(x, y, colour);
    } else {
      SetPixel(x1, y, colour);
      SetPixel(x2, y, colour);
    }
  }
}

int Screen::CellGraphics(int row, int col) const {
  if (!InScreen(row, col)) return 0;
  int count[8] = {};
  const int x0 = (col - 1) * 8, y0 = (row - 1) * 16;
  for (int y = y0; y < y0 + 16; ++y) {
    const uint8_t* p = &pixels_[static_cast<size_t>(y * kWidth + x0)];
    for (int x = 0; x < 8; ++x) ++count[p[x] & 7];
  }
  int best = 0;
  for (int c = 1; c < 8; ++c) {
    if (count[c] > count[best]) best = c;
  }
  return best;
}

void Screen::ScrollRowsUp(int top, int bottom) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  for (int r = top; r < bottom; ++r) {
    for (int c = 1; c <= kCols; ++c) At(r, c).code = At(r + 1, c).code;
  }
}

void Screen::ScrollRowsDown(int top, int bottom) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  for (int r = bottom; r > top; --r) {
    for (int c = 1; c <= kCols; ++c) At(r, c).code = At(r - 1, c).code;
  }
}

// Cells are addressed linearly here, as the callers compute them; a cell number off the
// screen is skipped rather than written through.
void Screen::CopyRowsDown(int src_cell, int dst_cell, int width, int count) {
  constexpr int kCells = kRows * kCols;
  for (int k = 0; k < count; ++k) {
    for (int j = 0; j < width; ++j) {
      int s = src_cell + kCols * k + j, d = dst_cell + kCols * k + j;
      if (s >= 0 && s < kCells && d >= 0 && d < kCells) AtIndex(d).code = AtIndex(s).code;
    }
  }
}

void Screen::CopyRowsUp(int src_cell, int dst_cell, int width, int count) {
  constexpr int kCells = kRows * kCols;
  for (int k = 0; k < count; ++k) {
    for (int j = 0; j < width; ++j) {
      int s = src_cell - kCols * k + j, d = dst_cell - kCols * k + j;
      if (s >= 0 && s < kCells && d >= 0 && d < kCells) AtIndex(d).code = AtIndex(s).code;
    }
  }
}

void Screen::SetRowAttr(int row, uint8_t attr) {
  if (row < 1 || row > kRows) return;
  for (int c = 1; c <= kCols; ++c) At(row, c).attr = attr;
}

std::string Screen::SaveBlock(int top, int left, int bottom, int right) const {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kRows);
  right = std::min(right, kCols);
  if (bottom < top || right < left) return {};
  const int w = right - left + 1, h = bottom - top + 1;
  const size_t rec_len = static_cast<size_t>(2 * w + 4);
  std::string buf(2 + static_cast<size_t>(h) * rec_len, ' ');
  buf[0] = static_cast<char>(w - 1);
  buf[1] = static_cast<char>(h - 1);
  auto put = [&buf](size_t at, int b0, int b1) {
    buf[at] = static_cast<char>(b0);
    buf[at + 1] = static_cast<char>(b1);
  };
  for (int i = 0; i < h; ++i) {
    const size_t rec = 2 + static_cast<size_t>(i) * rec_len;
    put(rec, 0, 0);
    for (int j = 0; j < w; ++j) {
      const Cell& cell = At(top + i, left + j);
      const size_t entry = rec + 2 + 2 * static_cast<size_t>(j);
      const int lo = cell.code & 0xFF, hi = cell.code >> 8;
      const int attr_wide = cell.attr & ~kAttrVisible;
      if (!IsWide(cell.code)) {
        put(entry, lo, cell.attr);
      } else if (IsRightHalf(cell.code)) {
        if (j == 0) {
          put(rec, lo & 0x7F, attr_wide);
          put(entry, hi, 0);
        } else {
          // A right half whose left half is not beside it would restore as garbage.
          put(entry, kBlank, cell.attr | kAttrVisible);
        }
      } else {
        // The entry after the last column is the trailing slot.
        put(entry, lo, attr_wide);
        put(entry + 2, hi, 0);
        ++j;
      }
    }
  }
  return buf;
}

void Screen::RestoreBlock(int top, int left, std::string_view buffer) {
  if (buffer.size() < 2) return;
  auto byte = [&buffer](size_t at) { return static_cast<uint8_t>(buffer[at]); };
  const int w = byte(0) + 1, h = byte(1) + 1;
  const size_t rec_len = static_cast<size_t>(2 * w + 4);
  if (buffer.size() < 2 + static_cast<size_t>(h) * rec_len) return;
  auto put_wide = [this](int row, int col, uint16_t code, uint8_t attr) {
    if (col >= 1 && col < kCols) {
      PutCell(row, col, Cell{code, attr});
      PutCell(row, col + 1, Cell{static_cast<uint16_t>(code | 0x80), attr});
    } else {
      // The other half would fall off the screen: a blank, never a lone half.
      PutCell(row, col < 1 ? col + 1 : col, Cell{kBlank, attr});
    }
  };
  for (int i = 0; i < h; ++i) {
    const size_t rec = 2 + static_cast<size_t>(i) * rec_len;
    const int row = top + i;
    for (int j = 0; j < w; ++j) {
      const size_t entry = rec + 2 + 2 * static_cast<size_t>(j);
      const uint8_t b0 = byte(entry), b1 = byte(entry + 1);
      const int col = left + j;
      if (b1 & kAttrVisible) {
        PutCell(row, col, Cell{b0, b1});
      } else if (b1 != 0 || j > 0 || byte(rec) == 0) {
        // A left half. Its attribute byte is 0 only for black text (0x01 less bit 0); such
        // an entry can be told from a right half by its place, which is never past column 0
        // and never without a filled lead slot.
        put_wide(row, col, static_cast<uint16_t>(byte(entry + 2) << 8 | b0),
                 static_cast<uint8_t>(b1 | kAttrVisible));
        ++j;
      } else {
        put_wide(row, col - 1, static_cast<uint16_t>(b0 << 8 | byte(rec)),
                 static_cast<uint8_t>(byte(rec + 1) | kAttrVisible));
      }
    }
  }
}

void Screen::ClearBlock(int top, int left, int bottom, int right) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kRows);
  right = std::min(right, kCols);
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      const uint16_t code = At(r, c).code;
      At(r, c).code = kBlank;
      if (IsRightHalf(code) && c > 1) {
        At(r, c - 1).code = kBlank;
      } else if (IsLeftHalf(code) && c < kCols) {
        At(r, c + 1).code = kBlank;
        ++c;
      }
    }
  }
}

void Screen::ColourBlock(int top, int left, int bottom, int right, int colour) {
  const uint8_t attr = ColourBlockAttr(colour);
  for (int r = std::max(top, 1); r <= std::min(bottom, kRows); ++r) {
    for (int c = std::max(left, 1); c <= std::min(right, kCols); ++c) At(r, c).attr = attr;
  }
}

std::string Screen::RowText(int row) const {
  std::string out;
  if (row < 1 || row > kRows) return out;
  out.reserve(kCols * 3);
  for (int c = 1; c <= kCols; ++c) {
    const uint16_t code = At(row, c).code;
    char32_t cp = 0;
    if (IsLeftHalf(code)) {
      if (c < kCols && At(row, c + 1).code == (code | 0x80)) {
        auto [lead, trail] = SjisOfWide(code);
        cp = text::sjis::ToUnicode(lead, trail);
        if (cp != 0) {
          text::sjis::AppendUtf8(out, cp);
        } else {
          out += "  ";
        }
        ++c;
        continue;
      }
    } else if (!IsWide(code)) {
      const auto b = static_cast<uint8_t>(code);
      if (b >= 0x20 && b < 0x7F) {
        cp = b;
      } else if (b == kFullBlock) {
        cp = U'\u2588';
      } else if (b == kBar) {
        cp = U'\u2502';
      } else if (text::sjis::IsKana(b)) {
        cp = static_cast<char32_t>(0xFF61 + (b - 0xA1));
      }
    }
    if (cp != 0) {
      text::sjis::AppendUtf8(out, cp);
    } else {
      out += ' ';
    }
  }
  return out;
}

std::string Screen::RowColours(int row) const {
  std::string out;
  if (row < 1 || row > kRows) return out;
  out.reserve(2 * kCols);
  for (int c = 1; c <= kCols; ++c) {
    const Cell& cell = At(row, c);
    const char own = kTextLetters[ColourOfAttr(cell.attr)];
    if (cell.attr & kAttrReverse) {
      out += 'k';
      out += own;
    } else if (cell.code == kFullBlock) {
      out += own;
      out += own;
    } else {
      out += own;
      out += kGraphicsLetters[CellGraphics(row, c)];
    }
  }
  return out;
}

std::string Screen::CellSjis(int row, int col) const {
  if (!InScreen(row, col)) return {};
  const uint16_t code = At(row, col).code;
  if (IsRightHalf(code)) return {};
  if (IsLeftHalf(code)) {
    auto [lead, trail] = SjisOfWide(code);
    return std::string{static_cast<char>(lead), static_cast<char>(trail)};
  }
  return std::string(1, static_cast<char>(code & 0xFF));
}

}  // namespace tui
