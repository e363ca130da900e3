/*
 * Turns a stream of terminal output into the grid of cells it would leave on the screen. Feed
 * passes each byte to a state machine whose state, partial character and parameters outlast the
 * call. Plain characters end in Print, while control bytes and sequences go through Control,
 * Escape, Csi and Dispatch, which share one cursor, one pair of margins and one set of colours.
 * Rows and columns count from 0 inside but from 1 in the sequences. A wide character fills two
 * cells, so writes, erases and shifts must repair any pair they break. Doubtful output is noted as
 * a fault and the screen carries on.
 */
#include "support/vt_screen.h"

#include <algorithm>
#include <cwchar>

namespace testing_support {
namespace {

// A long run (a benchmark that never asks) keeps the first faults only.
constexpr size_t kMaxFaults = 64;

// wcwidth follows the process's locale and gives -1 for a character it holds unprintable; that one
// still takes one cell.
int Width(char32_t cp) {
  const int w = wcwidth(static_cast<wchar_t>(cp));
  return w < 0 ? 1 : w;
}

// The first byte carries the length and the top bits, each later byte six more: U+3042 becomes E3
// 81 82.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

VtScreen::VtScreen(int rows, int cols, bool bce) : bce_(bce) { Resize(rows, cols); }

void VtScreen::Resize(int rows, int cols) {
  // At finds a cell with cols_, so the old cells must be copied out before cells_, rows_ and cols_
  // change. From the constructor the old size is 0 by 0 and nothing is copied.
  std::vector<Cell> cells(static_cast<size_t>(rows * cols));
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c) cells[static_cast<size_t>(r * cols + c)] = At(r, c);
  cells_ = std::move(cells);
  rows_ = rows;
  cols_ = cols;
  // A narrower screen can keep the left half of a wide character in its last column and lose the
  // right; that half becomes a blank.
  for (int r = 0; r < rows_; ++r) Mend(r);
  top_ = 0;
  bottom_ = rows_ - 1;
  row_ = std::min(row_, rows_ - 1);
  col_ = std::min(col_, cols_ - 1);
  wrap_pending_ = false;
}

// A row outside 1 to rows_ gives an empty string; blanks at the end of a row are kept.
std::string VtScreen::RowText(int r) const {
  std::string out;
  if (r < 1 || r > rows_) return out;
  for (int c = 0; c < cols_; ++c)
    if (At(r - 1, c).kind != Cell::kWideRight) AppendUtf8(out, At(r - 1, c).glyph);
  return out;
}

std::vector<std::string> VtScreen::TakeFaults() {
  // The parser's state is left as it is, so the rest of the sequence or character may still come
  // with the next Feed.
  if (state_ != State::kGround) Fault("an escape sequence left unfinished");
  if (utf8_needed_ > 0) Fault("a UTF-8 character left unfinished");
  std::vector<std::string> faults;
  // Emptying the list also makes room again once kMaxFaults has been reached.
  faults.swap(faults_);
  return faults;
}

void VtScreen::Fault(std::string what) {
  if (faults_.size() < kMaxFaults) faults_.push_back(std::move(what));
}

// The blank takes the colours in effect but not reverse video.
VtScreen::Cell VtScreen::Blank() const { return bce_ ? Cell{U' ', fg_, bg_} : Cell{}; }

void VtScreen::Feed(std::string_view bytes) {
  for (char b : bytes) Byte(static_cast<unsigned char>(b));
}

void VtScreen::Byte(unsigned char b) {
  switch (state_) {
    case State::kGround: Ground(b); return;
    case State::kEsc: Escape(b); return;
    // Swallows the byte that names the character set, so the B of ESC ( B is not printed.
    case State::kSkipOne: state_ = State::kGround; return;
    case State::kCsi: Csi(b); return;
    // The text of the string is dropped until BEL or ESC.
    case State::kOsc:
      if (b == 0x07) state_ = State::kGround;
      if (b == 0x1B) state_ = State::kOscEsc;
      return;
    case State::kOscEsc: state_ = State::kGround; return;  // ESC \ ends the string
  }
}

void VtScreen::Ground(unsigned char b) {
  if (utf8_needed_ > 0) {
    if ((b & 0xC0) == 0x80) {
      // Each further byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
      utf8_cp_ = (utf8_cp_ << 6) | (b & 0x3F);
      if (--utf8_needed_ > 0) return;
      // C1 81 would give 0x41, below the 0x80 that a two-byte form must reach.
      if (utf8_cp_ < utf8_least_) return Fault("not UTF-8: an overlong form");
      if ((utf8_cp_ >= 0xD800 && utf8_cp_ < 0xE000) || utf8_cp_ > 0x10FFFF) return Fault("not UTF-8: a code point no character has");
      return Print(utf8_cp_);
    }
    utf8_needed_ = 0;  // a broken character is dropped, the byte still counts
    Fault("not UTF-8: a character cut short");
  }
  // The smallest code point of each length: a longer form of a smaller one is refused.
  auto start = [&](char32_t bits, int needed, char32_t least) { utf8_cp_ = bits, utf8_needed_ = needed, utf8_least_ = least; };
  if (b == 0x1B) {
    state_ = State::kEsc;
  } else if (b < 0x20 || b == 0x7F) {
    Control(b);
  } else if (b < 0x80) {
    Print(b);
  } else if ((b & 0xE0) == 0xC0) {
    start(b & 0x1F, 1, 0x80);
  } else if ((b & 0xF0) == 0xE0) {
    start(b & 0x0F, 2, 0x800);
  } else if ((b & 0xF8) == 0xF0) {
    start(b & 0x07, 3, 0x10000);
  } else {
    Fault("not UTF-8: a byte no character starts with");
  }
}

void VtScreen::Control(unsigned char b) {
  switch (b) {
    case '\r': col_ = 0, wrap_pending_ = false; break;
    case '\n': case 0x0B: case 0x0C: LineFeed(); break;
    case '\b': col_ = std::max(0, col_ - 1), wrap_pending_ = false; break;
    // Tab stops stand at every eighth column: from 3 to 8, from 8 to 16, and on 80 columns from 76
    // to 79 rather than 80.
    case '\t': col_ = std::min(cols_ - 1, (col_ / 8 + 1) * 8); break;
    default: break;  // the bell, the character set shifts
  }
}

void VtScreen::Escape(unsigned char b) {
  state_ = State::kGround;
  switch (b) {
    case '[':
      state_ = State::kCsi;
      // The last sequence leaves its parameters behind, so each CSI starts by clearing them. A
      // param_ of -1 means no digit yet, which keeps a missing number apart from a written 0.
      params_.clear();
      param_ = -1;
      private_ = 0;
      intermediate_ = false;
      break;
    case ']': state_ = State::kOsc; break;
    case '(': case ')': case '*': case '+': case '-': case '.': case '/': case '#': case '%': case ' ':
      state_ = State::kSkipOne;  // character sets and the like
      break;
    case '7': saved_row_ = row_, saved_col_ = col_; break;
    case '8': row_ = saved_row_, col_ = saved_col_, wrap_pending_ = false; break;
    case 'D': LineFeed(); break;
    case 'E': col_ = 0, LineFeed(); break;
    case 'M': ReverseLineFeed(); break;
    case 'c':
      // Filled with default cells rather than Blank(), which would still use the old colours at
      // this point.
      std::fill(cells_.begin(), cells_.end(), Cell{});
      row_ = col_ = 0;
      top_ = 0, bottom_ = rows_ - 1;
      fg_ = bg_ = -1, reverse_ = false;
      wrap_pending_ = false;
      application_cursor_keys_ = false;
      break;
    case '=': case '>': break;  // the keypad's modes
    default: Fault(std::string("ESC ") + static_cast<char>(b) + " is not known"); break;
  }
}

void VtScreen::Csi(unsigned char b) {
  if (b >= '0' && b <= '9') {
    param_ = (param_ < 0 ? 0 : param_) * 10 + (b - '0');
  } else if (b == ';' || b == ':') {
    params_.push_back(param_);
    param_ = -1;
  } else if (b >= 0x3C && b <= 0x3F) {
    private_ = b;
  } else if (b >= 0x20 && b <= 0x2F) {
    intermediate_ = true;
  } else if (b >= 0x40 && b <= 0x7E) {
    // The last parameter has no separator after it, so the final byte stores it. Even a bare CSI m
    // therefore gives one entry, -1, which Sgr reads as a reset.
    params_.push_back(param_);
    state_ = State::kGround;
    // Sequences with a private mark or an intermediate byte never reach Dispatch; of the private
    // ones, mode 1 alone has an effect.
    if (private_ == 0 && !intermediate_) Dispatch(b);
    if (private_ == '?' && !intermediate_ && (b == 'h' || b == 'l'))
      for (int p : params_)
        if (p == 1) application_cursor_keys_ = b == 'h';
  } else if (b == 0x1B) {
    Fault("an escape sequence cut by another");
    state_ = State::kEsc;
  } else if (b < 0x20) {
    // A control byte inside a sequence acts at once, and the sequence goes on after it.
    Control(b);
  }
}

int VtScreen::Param(size_t i, int fallback) const {
  // A written 0 counts as missing, so CSI 0 A moves up one row like CSI A.
  return i < params_.size() && params_[i] > 0 ? params_[i] : fallback;
}

void VtScreen::Dispatch(unsigned char f) {
  const int n = Param(0, 1);
  // J and K give 0 a meaning of its own, so it is read here without Param's fallback.
  const int mode = params_.empty() || params_[0] < 0 ? 0 : params_[0];
  auto clamp_row = [&](int r) { return std::clamp(r, 0, rows_ - 1); };
  auto clamp_col = [&](int c) { return std::clamp(c, 0, cols_ - 1); };
  // A colour change after the last column must not cancel the wrap that is due, and a repeat has
  // to wrap as the printed character would.
  if (f != 'm' && f != 'b') wrap_pending_ = false;
  switch (f) {
    case '@': {
      const int k = std::min(n, cols_ - col_);
      // Checked before anything moves: the shift can split a pair at the cursor, and another where
      // cells fall off the right edge.
      ExpectWhole(row_, col_), ExpectWhole(row_, cols_ - k);
      // Runs from the right so that no cell is overwritten before it is read. With 80 columns, the
      // cursor at 10 and k = 2, cell 79 takes 77, down to 12 taking 10; then 10 and 11 are
      // blanked.
      for (int c = cols_ - 1; c >= col_ + k; --c) At(row_, c) = At(row_, c - k);
      for (int c = col_; c < col_ + k; ++c) At(row_, c) = Blank();
      Mend(row_);
      break;
    }
    case 'P': {
      const int k = std::min(n, cols_ - col_);
      ExpectWhole(row_, col_), ExpectWhole(row_, col_ + k);
      for (int c = col_; c < cols_ - k; ++c) At(row_, c) = At(row_, c + k);
      for (int c = cols_ - k; c < cols_; ++c) At(row_, c) = Blank();
      Mend(row_);
      break;
    }
    // A cursor at or below the top margin stops there, one above it stops at row 0: with top_ 4,
    // row_ 6 and n 10 it ends on 4.
    case 'A': row_ = std::max(row_ >= top_ ? top_ : 0, row_ - n); break;
    case 'B': row_ = std::min(row_ <= bottom_ ? bottom_ : rows_ - 1, row_ + n); break;
    case 'C': col_ = clamp_col(col_ + n); break;
    case 'D': col_ = clamp_col(col_ - n); break;
    case 'E': row_ = clamp_row(row_ + n), col_ = 0; break;
    case 'F': row_ = clamp_row(row_ - n), col_ = 0; break;
    case 'G': case '`': col_ = clamp_col(n - 1); break;
    case 'd': row_ = clamp_row(n - 1); break;
    case 'H': case 'f':
      // xterm puts the cursor on its last row instead.
      if (Param(0, 1) > rows_) Fault("a move to row " + std::to_string(Param(0, 1)) + " of " + std::to_string(rows_));
      row_ = clamp_row(Param(0, 1) - 1), col_ = clamp_col(Param(1, 1) - 1);
      break;
    case 'J':
      if (mode == 0) {
        Erase(row_, col_, cols_);
        for (int r = row_ + 1; r < rows_; ++r) Erase(r, 0, cols_);
      } else if (mode == 1) {
        for (int r = 0; r < row_; ++r) Erase(r, 0, cols_);
        // Erase leaves out its end column, so col_ + 1 takes in the cell under the cursor.
        Erase(row_, 0, col_ + 1);
      } else {
        for (int r = 0; r < rows_; ++r) Erase(r, 0, cols_);
      }
      break;
    case 'K':
      if (mode == 0) Erase(row_, col_, cols_);
      if (mode == 1) Erase(row_, 0, col_ + 1);
      if (mode == 2) Erase(row_, 0, cols_);
      break;
    case 'X': Erase(row_, col_, std::min(cols_, col_ + n)); break;
    case 'L':
      // Scrolling from the cursor's row to the bottom margin opens lines there and leaves the rows
      // above alone. Outside the margins the sequence does nothing.
      if (row_ >= top_ && row_ <= bottom_) ScrollDown(row_, bottom_, n), col_ = 0;
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) ScrollUp(row_, bottom_, n), col_ = 0;
      break;
    case 'S': ScrollUp(top_, bottom_, n); break;
    case 'T':
      // With several parameters xterm reads CSI T as mouse highlight tracking, not as a scroll.
      if (params_.size() <= 1) ScrollDown(top_, bottom_, n);
      break;
    case 'b':
      for (int i = 0; i < n; ++i) Print(last_);
      break;
    case 'r': {
      const int top = Param(0, 1) - 1, bottom = Param(1, rows_) - 1;
      if (bottom >= rows_) Fault("a scroll region to row " + std::to_string(bottom + 1) + " of " + std::to_string(rows_));
      // A region needs two rows or more and must fit the screen, else the old margins stay; the
      // cursor goes home either way. CSI 5;20 r gives rows 4 to 19.
      if (top < bottom && bottom < rows_) top_ = top, bottom_ = bottom;
      row_ = col_ = 0;
      break;
    }
    case 's': saved_row_ = row_, saved_col_ = col_; break;
    case 'u': row_ = saved_row_, col_ = saved_col_; break;
    case 'm': Sgr(); break;
    case 'h': Fault("CSI " + std::to_string(mode) + " h: a mode that is not followed"); break;
    case 'l': break;
    default: Fault(std::string("CSI ") + static_cast<char>(f) + " is not known"); break;
  }
}

void VtScreen::Sgr() {
  for (size_t i = 0; i < params_.size(); ++i) {
    const int p = std::max(0, params_[i]);
    if (p == 0) {
      fg_ = bg_ = -1, reverse_ = false;
    } else if (p == 7 || p == 27) {
      reverse_ = p == 7;
    } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
      // 30 to 37 give colours 0 to 7 and 90 to 97 the bright 8 to 15: 94 becomes 12.
      fg_ = p < 90 ? p - 30 : p - 90 + 8;
    } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
      bg_ = p < 100 ? p - 40 : p - 100 + 8;
    } else if (p == 39 || p == 49) {
      (p == 39 ? fg_ : bg_) = -1;
    } else if ((p == 38 || p == 48) && i + 2 < params_.size() && params_[i + 1] == 5) {
      (p == 38 ? fg_ : bg_) = std::max(0, params_[i + 2]);
      // Steps over the 5 and the colour number, so that in 38;5;7 the 7 does not also switch on
      // reverse video.
      i += 2;
    } else {
      Fault("SGR " + std::to_string(p) + " is not followed");
    }
  }
}

void VtScreen::Print(char32_t cp) {
  const int w = Width(cp);
  if (w == 0) return;  // combining marks do not move the cursor; nothing here uses them
  last_ = cp;
  if (wrap_pending_) {
    Fault("a character written past the last column");
    col_ = 0;
    LineFeed();
  }
  if (w == 2 && col_ == cols_ - 1) {
    // xterm does not split a wide character: it goes to the next line.
    Fault("a wide character begun in the last column");
    // The last column may hold the right half of an older wide character, whose left half must go
    // too.
    Unpair(row_, col_);
    At(row_, col_) = Blank();
    col_ = 0;
    LineFeed();
  }
  // Must come before the write, because Unpair reads the kind of the old cells. A narrow character
  // written on column 5 of a pair at 4 and 5 blanks column 4.
  for (int k = 0; k < w; ++k) Unpair(row_, col_ + k);
  At(row_, col_) = {cp, fg_, bg_, reverse_, w == 2 ? Cell::kWideLeft : Cell::kNarrow};
  if (w == 2) At(row_, col_ + 1) = {0, fg_, bg_, reverse_, Cell::kWideRight};
  col_ += w;
  // The cursor rests on the last column, and the next printed character makes the wrap; a carriage
  // return or a move before it cancels the wrap.
  if (col_ >= cols_) col_ = cols_ - 1, wrap_pending_ = true;
}

void VtScreen::Unpair(int r, int c) {
  // Blanks the other half alone, in the old colours; the cell itself is left for the caller to
  // overwrite.
  const Cell half = At(r, c);
  const Cell blank{U' ', half.fg, half.bg, half.reverse, Cell::kNarrow};
  if (half.kind == Cell::kWideLeft && c + 1 < cols_) At(r, c + 1) = blank;
  if (half.kind == Cell::kWideRight && c > 0) At(r, c - 1) = blank;
}

// Cells deleted at the cursor or blanks inserted there move the rest of the row. Where that
// cuts a wide character in two, terminals differ.
void VtScreen::ExpectWhole(int r, int c) {
  if (c > 0 && c < cols_ && At(r, c).kind == Cell::kWideRight)
    Fault("a wide character cut in two at row " + std::to_string(r + 1) + " col " + std::to_string(c + 1));
}

void VtScreen::LineFeed() {
  wrap_pending_ = false;
  // The region scrolls when the cursor is on its bottom margin. Below the region the cursor stops
  // at the last row and nothing scrolls.
  if (row_ == bottom_)
    ScrollUp(top_, bottom_, 1);
  else if (row_ < rows_ - 1)
    ++row_;
}

void VtScreen::ReverseLineFeed() {
  wrap_pending_ = false;
  if (row_ == top_)
    ScrollDown(top_, bottom_, 1);
  else if (row_ > 0)
    --row_;
}

void VtScreen::ScrollUp(int top, int bottom, int n) {
  // A larger count clears the whole region. Rows are then filled from the top, so each source is
  // read before it is overwritten: with rows 0 to 23 and n = 2, row 0 takes row 2, and 22 and 23
  // become blank.
  n = std::min(n, bottom - top + 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = 0; c < cols_; ++c) At(r, c) = r + n <= bottom ? At(r + n, c) : Blank();
}

void VtScreen::ScrollDown(int top, int bottom, int n) {
  n = std::min(n, bottom - top + 1);
  // Goes from the bottom up, since the rows move down and a source must be read before it is
  // overwritten.
  for (int r = bottom; r >= top; --r)
    for (int c = 0; c < cols_; ++c) At(r, c) = r - n >= top ? At(r - n, c) : Blank();
}

void VtScreen::Erase(int r, int from, int to) {
  from = std::max(0, from), to = std::min(to, cols_);
  if (from >= to) return;
  // Only the two ends can cut a pair, as one inside the range is erased whole. Both calls must
  // precede the blanking, which wipes the kinds they read.
  Unpair(r, from);
  Unpair(r, to - 1);
  for (int c = from; c < to; ++c) At(r, c) = Blank();
}

void VtScreen::Mend(int r) {
  for (int c = 0; c < cols_; ++c) {
    Cell& cell = At(r, c);
    // A half counts as lone when its neighbour on the matching side is not the opposite half, or
    // when the row ends there.
    const bool lone_right = cell.kind == Cell::kWideRight && (c == 0 || At(r, c - 1).kind != Cell::kWideLeft);
    const bool lone_left = cell.kind == Cell::kWideLeft && (c + 1 == cols_ || At(r, c + 1).kind != Cell::kWideRight);
    if (lone_right || lone_left) cell = {U' ', cell.fg, cell.bg, cell.reverse, Cell::kNarrow};
  }
}

}  // namespace testing_support
