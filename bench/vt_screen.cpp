/*
 * Turns the bytes a program writes to a terminal into a grid of characters. Feed hands them one by
 * one to Byte, which picks the handler by state_, so a sequence cut between two calls goes on
 * where it stopped. Characters end in Print, which writes the grid through Put and moves the
 * cursor; CSI sequences are gathered by Csi and carried out by Dispatch. A wide character takes
 * two cells, itself and kRightHalf, and Put and Mend keep such pairs whole.
 */
#include "vt_screen.h"

#include <algorithm>
#include <cwchar>

namespace bench {
namespace {

// The cell right of a double-width character.
constexpr char32_t kRightHalf = 0xFFFFFFFF;

// wcwidth goes by the LC_CTYPE of this process and gives -1 for what that locale cannot print;
// such a character counts as one column so that the cursor still moves. The marker is caught
// first, or it could pass for a character of its own.
int Width(char32_t cp) {
  if (cp == kRightHalf) return 0;
  const int w = wcwidth(static_cast<wchar_t>(cp));
  return w < 0 ? 1 : w;
}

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

VtScreen::VtScreen(int rows, int cols) { Resize(rows, cols); }

void VtScreen::Resize(int rows, int cols) {
  std::vector<char32_t> cells(static_cast<size_t>(rows * cols), U' ');
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c) cells[static_cast<size_t>(r * cols + c)] = At(r, c);
  // At computes its index from cols_, so the old cells have to be copied out before cols_ changes.
  cells_ = std::move(cells);
  rows_ = rows;
  cols_ = cols;
  // A narrower screen can cut a wide character: going from 80 to 79 columns with one at columns 78
  // and 79 leaves only its left half, which turns into a blank.
  for (int r = 0; r < rows_; ++r) Mend(r);
  top_ = 0;
  bottom_ = rows_ - 1;
  row_ = std::min(row_, rows_ - 1);
  col_ = std::min(col_, cols_ - 1);
  wrap_pending_ = false;
}

std::string VtScreen::RowText(int r) const {
  std::string out;
  if (r < 1 || r > rows_) return out;
  for (int c = 0; c < cols_; ++c)
    if (At(r - 1, c) != kRightHalf) AppendUtf8(out, At(r - 1, c));
  return out;
}

void VtScreen::Feed(std::string_view bytes) {
  for (char b : bytes) Byte(static_cast<unsigned char>(b));
}

void VtScreen::Byte(unsigned char b) {
  switch (state_) {
    case State::kGround: Ground(b); return;
    case State::kEsc: Escape(b); return;
    case State::kSkipOne: state_ = State::kGround; return;
    case State::kCsi: Csi(b); return;
    case State::kOsc:
      if (b == 0x07) state_ = State::kGround;
      if (b == 0x1B) state_ = State::kOscEsc;
      return;
    case State::kOscEsc: state_ = State::kGround; return;  // ESC \ ends the string
  }
}

void VtScreen::Ground(unsigned char b) {
  // E3 81 82 takes utf8_cp_ from 3 over 0xC1 to 0x3042, which is printed once utf8_needed_ reaches
  // 0. A continuation byte without a lead byte matches no branch below and is dropped.
  if (utf8_needed_ > 0) {
    if ((b & 0xC0) == 0x80) {
      utf8_cp_ = (utf8_cp_ << 6) | (b & 0x3F);
      if (--utf8_needed_ == 0) Print(utf8_cp_);
      return;
    }
    utf8_needed_ = 0;  // a broken character is dropped, the byte still counts
  }
  if (b == 0x1B) {
    state_ = State::kEsc;
  } else if (b < 0x20 || b == 0x7F) {
    Control(b);
  } else if (b < 0x80) {
    Print(b);
  } else if ((b & 0xE0) == 0xC0) {
    utf8_cp_ = b & 0x1F, utf8_needed_ = 1;
  } else if ((b & 0xF0) == 0xE0) {
    utf8_cp_ = b & 0x0F, utf8_needed_ = 2;
  } else if ((b & 0xF8) == 0xF0) {
    utf8_cp_ = b & 0x07, utf8_needed_ = 3;
  }
}

void VtScreen::Control(unsigned char b) {
  switch (b) {
    case '\r': col_ = 0, wrap_pending_ = false; break;
    case '\n': case 0x0B: case 0x0C: Index(), wrap_pending_ = false; break;
    case '\b': col_ = std::max(0, col_ - 1), wrap_pending_ = false; break;
    case '\t': col_ = std::min(cols_ - 1, (col_ / 8 + 1) * 8); break;
    default: break;
  }
}

void VtScreen::Escape(unsigned char b) {
  state_ = State::kGround;
  switch (b) {
    case '[':
      state_ = State::kCsi;
      params_.clear();
      param_ = -1;
      private_ = 0;
      intermediate_ = false;
      break;
    case ']': state_ = State::kOsc; break;
    case '(': case ')': case '*': case '+': case '-': case '.': case '/': case '#': case '%': case ' ':
      state_ = State::kSkipOne;
      break;
    case '7': saved_row_ = row_, saved_col_ = col_; break;
    case '8': row_ = saved_row_, col_ = saved_col_, wrap_pending_ = false; break;
    case 'D': Index(); break;
    case 'E': col_ = 0, Index(); break;
    case 'M': ReverseIndex(); break;
    case 'c':
      std::fill(cells_.begin(), cells_.end(), U' ');
      row_ = col_ = 0;
      top_ = 0, bottom_ = rows_ - 1;
      application_cursor_keys_ = false;
      break;
    default: break;
  }
}

void VtScreen::Csi(unsigned char b) {
  if (b >= '0' && b <= '9') {
    // ESC [ 12;5H takes param_ from -1 to 1 and 12, pushes it at the semicolon and pushes the 5 at
    // the H; Dispatch then puts the cursor at row_ 11, col_ 4.
    param_ = (param_ < 0 ? 0 : param_) * 10 + (b - '0');
  } else if (b == ';' || b == ':') {
    params_.push_back(param_);
    param_ = -1;
  } else if (b >= 0x3C && b <= 0x3F) {
    private_ = b;
  } else if (b >= 0x20 && b <= 0x2F) {
    intermediate_ = true;
  } else if (b >= 0x40 && b <= 0x7E) {
    params_.push_back(param_);
    state_ = State::kGround;
    // Private sequences reuse plain final letters with another meaning: ESC [ ? 1 r restores a
    // mode in xterm, and taken as plain it would set the margins.
    if (private_ == 0 && !intermediate_) Dispatch(b);
    if (private_ == '?' && !intermediate_ && (b == 'h' || b == 'l'))
      for (int p : params_)
        if (p == 1) application_cursor_keys_ = b == 'h';
  } else if (b == 0x1B) {
    state_ = State::kEsc;
  } else if (b < 0x20) {
    Control(b);
  }
}

int VtScreen::Param(size_t i, int fallback) const {
  return i < params_.size() && params_[i] > 0 ? params_[i] : fallback;
}

void VtScreen::Dispatch(unsigned char f) {
  const int n = Param(0, 1);
  const int mode = params_.empty() || params_[0] < 0 ? 0 : params_[0];
  auto clamp_row = [&](int r) { return std::clamp(r, 0, rows_ - 1); };
  auto clamp_col = [&](int c) { return std::clamp(c, 0, cols_ - 1); };
  // A colour change must not lose the wrap still owed after the last column, and b needs it for
  // the characters it prints.
  if (f != 'm' && f != 'b') wrap_pending_ = false;
  switch (f) {
    case '@': {
      const int k = std::min(n, cols_ - col_);
      // Runs from the right so that a cell is read before it is overwritten: ABCDE with the cursor
      // on B and n = 2 becomes A, two blanks, BC.
      for (int c = cols_ - 1; c >= col_ + k; --c) At(row_, c) = At(row_, c - k);
      for (int c = col_; c < col_ + k; ++c) At(row_, c) = U' ';
      Mend(row_);
      break;
    }
    case 'P': {
      const int k = std::min(n, cols_ - col_);
      for (int c = col_; c < cols_ - k; ++c) At(row_, c) = At(row_, c + k);
      for (int c = cols_ - k; c < cols_; ++c) At(row_, c) = U' ';
      Mend(row_);
      break;
    }
    // A margin stops the cursor only when it starts on the inner side: with top_ = 4, five up from
    // row 6 ends at 4, but from row 2 at 0.
    case 'A': row_ = std::max(row_ >= top_ ? top_ : 0, row_ - n); break;
    case 'B': row_ = std::min(row_ <= bottom_ ? bottom_ : rows_ - 1, row_ + n); break;
    case 'C': col_ = clamp_col(col_ + n); break;
    case 'D': col_ = clamp_col(col_ - n); break;
    case 'E': row_ = clamp_row(row_ + n), col_ = 0; break;
    case 'F': row_ = clamp_row(row_ - n), col_ = 0; break;
    case 'G': case '`': col_ = clamp_col(n - 1); break;
    case 'd': row_ = clamp_row(n - 1); break;
    case 'H': case 'f': row_ = clamp_row(Param(0, 1) - 1), col_ = clamp_col(Param(1, 1) - 1); break;
    case 'J':
      if (mode == 0) {
        Erase(row_, col_, cols_);
        for (int r = row_ + 1; r < rows_; ++r) Erase(r, 0, cols_);
      } else if (mode == 1) {
        for (int r = 0; r < row_; ++r) Erase(r, 0, cols_);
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
      if (row_ >= top_ && row_ <= bottom_) ScrollDown(row_, bottom_, n), col_ = 0;
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) ScrollUp(row_, bottom_, n), col_ = 0;
      break;
    case 'S': ScrollUp(top_, bottom_, n); break;
    case 'T':
      // With more parameters T is a mouse request in xterm, not a scroll.
      if (params_.size() <= 1) ScrollDown(top_, bottom_, n);
      break;
    case 'b':
      for (int i = 0; i < n; ++i) Print(last_);
      break;
    case 'r': {
      const int top = Param(0, 1) - 1, bottom = Param(1, rows_) - 1;
      // ESC [ 5;20r gives top_ 4 and bottom_ 19. A region of one row, or one past the screen,
      // leaves the margins as they were, yet the cursor still goes home.
      if (top < bottom && bottom < rows_) top_ = top, bottom_ = bottom;
      row_ = col_ = 0;
      break;
    }
    case 's': saved_row_ = row_, saved_col_ = col_; break;
    case 'u': row_ = saved_row_, col_ = saved_col_; break;
    default: break;
  }
}

void VtScreen::Print(char32_t cp) {
  const int w = Width(cp);
  if (w == 0) return;  // combining marks do not move the cursor; nothing here uses them
  last_ = cp;
  if (wrap_pending_) {
    col_ = 0;
    Index();
    wrap_pending_ = false;
  }
  if (w == 2 && col_ == cols_ - 1) {
    // xterm does not split a wide character: it goes to the next line.
    Put(row_, col_, U' ');
    col_ = 0;
    Index();
  }
  Put(row_, col_, cp);
  if (w == 2) {
    // The new right half may land on the left half of an older wide character, whose own right
    // half two columns on would be left alone.
    if (col_ + 2 < cols_ && At(row_, col_ + 2) == kRightHalf) At(row_, col_ + 2) = U' ';
    At(row_, col_ + 1) = kRightHalf;
  }
  col_ += w;
  // The cursor waits on the last column. Wrapping at once would scroll the screen as soon as the
  // bottom row's last cell is filled.
  if (col_ >= cols_) col_ = cols_ - 1, wrap_pending_ = true;
}

void VtScreen::Put(int r, int c, char32_t cp) {
  char32_t& cell = At(r, c);
  if (cell == kRightHalf && c > 0) At(r, c - 1) = U' ';
  if (c + 1 < cols_ && At(r, c + 1) == kRightHalf) At(r, c + 1) = U' ';
  cell = cp;
}

void VtScreen::Index() {
  if (row_ == bottom_)
    ScrollUp(top_, bottom_, 1);
  else if (row_ < rows_ - 1)
    ++row_;
}

void VtScreen::ReverseIndex() {
  if (row_ == top_)
    ScrollDown(top_, bottom_, 1);
  else if (row_ > 0)
    --row_;
}

void VtScreen::ScrollUp(int top, int bottom, int n) {
  // A larger n just blanks the region. Rows are copied from the top down, since the sources lie
  // below: with rows 2 to 5 and n = 2, rows 4 and 5 move to 2 and 3. Whole rows move, so no wide
  // character is split.
  n = std::min(n, bottom - top + 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = 0; c < cols_; ++c) At(r, c) = r + n <= bottom ? At(r + n, c) : U' ';
}

void VtScreen::ScrollDown(int top, int bottom, int n) {
  n = std::min(n, bottom - top + 1);
  for (int r = bottom; r >= top; --r)
    for (int c = 0; c < cols_; ++c) At(r, c) = r - n >= top ? At(r - n, c) : U' ';
}

void VtScreen::Erase(int r, int from, int to) {
  for (int c = std::max(0, from); c < std::min(to, cols_); ++c) At(r, c) = U' ';
  Mend(r);
}

// One pass is enough: a half is blanked only where its partner is already missing, so that leaves
// no new half behind.
void VtScreen::Mend(int r) {
  for (int c = 0; c < cols_; ++c) {
    char32_t& cell = At(r, c);
    if (cell == kRightHalf && (c == 0 || Width(At(r, c - 1)) != 2)) cell = U' ';
    if (Width(cell) == 2 && (c + 1 == cols_ || At(r, c + 1) != kRightHalf)) cell = U' ';
  }
}

}  // namespace bench
