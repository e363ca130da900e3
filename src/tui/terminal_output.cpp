#include "tui/terminal_output.h"

#include <ncurses.h>

#include <algorithm>

#include "tui/sjis.h"
#include "tui/terminal_cells.h"

namespace tui {
namespace {

constexpr int kRows = Screen::kRows, kCols = Screen::kCols;
// A scroll costs about two dozen bytes; rows that moved by one are worth it from three on.
constexpr int kMinScrollRows = 3;
// Rewriting the cells the cursor passes is cheaper than a move only over a few.
constexpr int kMaxGapCells = 8;

size_t At(int row, int col) { return static_cast<size_t>(row * kCols + col); }

std::string Param(const std::string& cap, int a, int b = 0) {
  if (cap.empty()) return "";
  const char* s = tiparm(cap.c_str(), a, b);
  return s != nullptr ? s : "";
}

// "ESC [ digits m": a select-graphic-rendition sequence whose parameters can join another's.
bool IsPlainSgr(const std::string& s) {
  if (s.size() < 3 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return false;
  return std::all_of(s.begin() + 2, s.end() - 1, [](char ch) { return (ch >= '0' && ch <= '9') || ch == ';'; });
}

bool IsBlank(const TermCell& c) { return c.kind == TermCell::kNarrow && c.glyph == U' '; }

TermCell Blank(int8_t fg, int8_t bg) { return {U' ', fg, bg, false, TermCell::kNarrow}; }

bool SameRow(const TermFrame& a, int ra, const TermFrame& b, int rb) {
  return std::equal(a.begin() + static_cast<long>(At(ra, 0)), a.begin() + static_cast<long>(At(ra + 1, 0)),
                    b.begin() + static_cast<long>(At(rb, 0)));
}

class Writer {
 public:
  Writer(const TerminalCaps& caps, TermState& state, std::string& out) : caps_(caps), st_(state), out_(out) {}

  void Scroll(const TermFrame& want);
  void Row(int row, const TermFrame& want);

  // Moves the cursor by the shortest sequence the terminal has.
  void MoveTo(int row, int col) {
    if (st_.row == row && st_.col == col) return;
    std::string best = Param(caps_.cup, row, col);
    auto consider = [&](std::string s) {
      if (!s.empty() && s.size() < best.size()) best = std::move(s);
    };
    if (st_.row == row && st_.col >= 0) {
      consider(Param(caps_.hpa, col));
      if (col == 0) consider(caps_.cr);
      if (col > st_.col) {
        consider(Param(caps_.cuf, col - st_.col));
        consider(GapText(row, st_.col, col));
      } else if (!caps_.cr.empty() && !caps_.cuf.empty() && col > 0) {
        consider(caps_.cr + Param(caps_.cuf, col));
      }
    } else if (st_.row >= 0 && st_.col >= 0 && row > st_.row && !caps_.cud.empty() &&
               !(st_.row <= st_.bottom && st_.bottom < row)) {
      // (A move down stops at the bottom of a scroll region it starts above.)
      const std::string down = Param(caps_.cud, row - st_.row);
      if (col == st_.col) consider(down);
      if (col == 0 && !caps_.cr.empty()) consider(down + caps_.cr);
      if (!caps_.hpa.empty()) consider(down + Param(caps_.hpa, col));
    }
    // One row down by the short form (a line feed), never at the bottom of the scroll region,
    // where it scrolls, nor when the region is not known; a column move always follows, as a
    // line feed may also return the carriage.
    if (row == st_.row + 1 && st_.col >= 0 && !caps_.cud1.empty() && st_.bottom >= 0 && st_.row != st_.bottom) {
      if (col == 0 && !caps_.cr.empty()) consider(caps_.cud1 + caps_.cr);
      if (!caps_.hpa.empty()) consider(caps_.cud1 + Param(caps_.hpa, col));
    }
    out_ += best;
    st_.row = row, st_.col = col;
  }

  void SetRegion(int top, int bottom) {
    if (st_.top == top && st_.bottom == bottom) return;
    out_ += Param(caps_.csr, top, bottom);
    st_.top = top, st_.bottom = bottom;
    st_.row = st_.col = -1;  // setting the margins may home the cursor
  }

  // Makes the colours (or reverse) in effect those of cell c.
  void SetAttrs(const TermCell& c) {
    if (!st_.attrs_known) {
      out_ += caps_.sgr0;
      st_.attrs_known = true, st_.fg = -1, st_.bg = -1, st_.reverse = false;
    }
    if (!caps_.colour) {
      if (c.reverse == st_.reverse) return;
      out_ += c.reverse ? caps_.rev : caps_.sgr0;
      st_.reverse = c.reverse;
      return;
    }
    const bool fg = c.fg != st_.fg, bg = c.bg != st_.bg;
    const std::string f = fg ? Param(caps_.setaf, c.fg) : "", b = bg ? Param(caps_.setab, c.bg) : "";
    if (fg && bg && IsPlainSgr(f) && IsPlainSgr(b)) {
      out_ += f.substr(0, f.size() - 1) + ";" + b.substr(2);
    } else {
      out_ += f + b;
    }
    if (fg) st_.fg = c.fg;
    if (bg) st_.bg = c.bg;
  }

 private:
  bool InEffect(const TermCell& c) const {
    if (!st_.attrs_known || c.reverse != st_.reverse) return false;
    return !caps_.colour || (c.bg == st_.bg && c.fg == st_.fg);
  }
  bool IsLastCell(int row, int col) const {
    return caps_.last_cell_scrolls && row == caps_.lines - 1 && col == caps_.cols - 1;
  }

  // The cells from col `from` up to `to` written again as the terminal shows them, when that
  // needs no colour change; "" when it cannot be done.
  std::string GapText(int row, int from, int to) const {
    if (to - from > kMaxGapCells) return "";
    std::string text;
    for (int c = from; c < to; ++c) {
      const TermCell& cell = st_.cells[At(row, c)];
      if (!InEffect(cell) || IsLastCell(row, c)) return "";
      if (cell.kind == TermCell::kWideLeft && c + 1 < to) {
        sjis::AppendUtf8(text, cell.glyph);
        ++c;
      } else if (cell.kind == TermCell::kNarrow) {
        sjis::AppendUtf8(text, cell.glyph);
      } else {
        return "";
      }
    }
    return text;
  }

  // After a write that reached the terminal's last column the cursor waits to wrap, which
  // terminals handle differently: its place is then unknown.
  void Advance(int width) {
    st_.col += width;
    if (st_.col >= caps_.cols) st_.row = st_.col = -1;
  }

  const TerminalCaps& caps_;
  TermState& st_;
  std::string& out_;
};

void Writer::Scroll(const TermFrame& want) {
  if (caps_.csr.empty() || caps_.cup.empty()) return;
  // up: rows [a, b] now show what rows [a + 1, b + 1] showed; down: what [a - 1, b - 1] showed.
  int best_a = 0, best_len = 0, best_shift = 0;
  for (int shift : {1, -1}) {
    if ((shift == 1 && caps_.ind.empty()) || (shift == -1 && caps_.ri.empty())) continue;
    int run = 0;
    const int rows = ShownRows(caps_);
    for (int r = 0; r <= rows; ++r) {
      const bool moved = r < rows && r + shift >= 0 && r + shift < rows &&
                         SameRow(want, r, st_.cells, r + shift) && !SameRow(want, r, st_.cells, r);
      if (moved) {
        ++run;
        continue;
      }
      if (run > best_len) best_len = run, best_a = r - run, best_shift = shift;
      run = 0;
    }
  }
  if (best_len < kMinScrollRows) return;
  const int top = best_shift == 1 ? best_a : best_a - 1;
  const int bottom = top + best_len;  // the region holds the moved rows and the one they leave
  SetRegion(top, bottom);
  MoveTo(best_shift == 1 ? bottom : top, 0);
  out_ += best_shift == 1 ? caps_.ind : caps_.ri;
  // The new row is blank in the background in effect, or the default one.
  const bool filled = caps_.bce && caps_.colour && st_.attrs_known;
  const TermCell blank = filled ? Blank(st_.fg, st_.bg) : Blank(-1, -1);
  auto& cells = st_.cells;
  if (best_shift == 1) {
    std::copy(cells.begin() + static_cast<long>(At(top + 1, 0)), cells.begin() + static_cast<long>(At(bottom + 1, 0)),
              cells.begin() + static_cast<long>(At(top, 0)));
    std::fill(cells.begin() + static_cast<long>(At(bottom, 0)), cells.begin() + static_cast<long>(At(bottom + 1, 0)), blank);
  } else {
    std::copy_backward(cells.begin() + static_cast<long>(At(top, 0)), cells.begin() + static_cast<long>(At(bottom, 0)),
                       cells.begin() + static_cast<long>(At(bottom + 1, 0)));
    std::fill(cells.begin() + static_cast<long>(At(top, 0)), cells.begin() + static_cast<long>(At(top + 1, 0)), blank);
  }
}

void Writer::Row(int row, const TermFrame& want) {
  std::array<bool, kCols> dirty{};
  bool any = false;
  for (int c = 0; c < kCols; ++c) any |= dirty[static_cast<size_t>(c)] = !(st_.cells[At(row, c)] == want[At(row, c)]);
  if (!any) return;
  // Both halves of a wide character go together, and writing over one half of a wide
  // character the terminal shows wipes the other.
  for (bool grew = true; grew;) {
    grew = false;
    for (int c = 0; c < kCols; ++c) {
      if (!dirty[static_cast<size_t>(c)]) continue;
      const auto left = [&](const TermCell& x) { return x.kind == TermCell::kWideRight && c > 0; };
      const auto right = [&](const TermCell& x) { return x.kind == TermCell::kWideLeft && c + 1 < kCols; };
      for (const TermCell* x : {&want[At(row, c)], static_cast<const TermCell*>(&st_.cells[At(row, c)])}) {
        if (left(*x) && !dirty[static_cast<size_t>(c - 1)]) dirty[static_cast<size_t>(c - 1)] = grew = true;
        if (right(*x) && !dirty[static_cast<size_t>(c + 1)]) dirty[static_cast<size_t>(c + 1)] = grew = true;
      }
    }
  }
  for (int c = 0; c < kCols;) {
    if (!dirty[static_cast<size_t>(c)]) {
      ++c;
      continue;
    }
    const TermCell& cell = want[At(row, c)];
    const int width = cell.kind == TermCell::kWideLeft ? 2 : 1;
    if (IsLastCell(row, c + width - 1)) {
      // Left as it is rather than scroll the whole screen.
      for (int k = 0; k < width; ++k) st_.cells[At(row, c + k)] = want[At(row, c + k)];
      c += width;
      continue;
    }
    MoveTo(row, c);
    SetAttrs(cell);
    if (cell.kind == TermCell::kWideLeft || cell.kind == TermCell::kWideRight || cell.glyph >= 0x80) {
      if (cell.kind != TermCell::kWideRight) sjis::AppendUtf8(out_, cell.glyph);
      for (int k = 0; k < width; ++k) st_.cells[At(row, c + k)] = want[At(row, c + k)];
      Advance(cell.kind == TermCell::kWideRight ? 0 : width);
      c += width;
      continue;
    }
    // A run of one ASCII glyph in one colour: written out, repeated (the repeat sends its
    // character as one byte), or erased when blank. An erase fills with the background in
    // effect only where the terminal says so (bce), and never gives reverse video.
    int n = 1;
    while (c + n < kCols && dirty[static_cast<size_t>(c + n)] && want[At(row, c + n)] == cell && !IsLastCell(row, c + n))
      ++n;
    const bool blank = IsBlank(cell);
    bool to_end = blank && caps_.cols == kCols;
    for (int k = c; to_end && k < kCols; ++k) to_end = want[At(row, k)] == cell;
    const bool more_follows = c + n < kCols && dirty[static_cast<size_t>(c + n)];
    enum { kLiteral, kRepeat, kErase, kEraseLine } how = kLiteral;
    size_t cost = static_cast<size_t>(n);
    const std::string repeat = n > 1 ? Param(caps_.rep, static_cast<int>(cell.glyph), n) : "";
    if (!repeat.empty() && repeat.size() < cost) how = kRepeat, cost = repeat.size();
    // An erase leaves the cursor where it was: a move follows when more is written next to it.
    const bool erases = blank && caps_.bce && caps_.colour;
    const std::string erase = erases && n > 1 ? Param(caps_.ech, n) : "";
    if (!erase.empty() && erase.size() + (more_follows ? 4 : 0) < cost) how = kErase, cost = erase.size();
    if (to_end && erases && !caps_.el.empty() && caps_.el.size() < cost) how = kEraseLine;
    switch (how) {
      case kLiteral:
        out_.append(static_cast<size_t>(n), static_cast<char>(cell.glyph));
        break;
      case kRepeat:
        out_ += repeat;
        break;
      case kErase:
        out_ += erase;
        break;
      case kEraseLine:
        out_ += caps_.el;
        n = kCols - c;
        break;
    }
    for (int k = 0; k < n; ++k) st_.cells[At(row, c + k)] = want[At(row, c + k)];
    if (how == kLiteral || how == kRepeat) Advance(n);
    c += n;
  }
}

}  // namespace

TerminalCaps CapsOfTerminal() {
  TerminalCaps caps;
  // Padding ("$<5>": a delay for terminals of old) is taken out; only tputs would honour it,
  // and sent as it stands it would show as text.
  auto str = [](const char* name) {
    const char* s = tigetstr(name);
    std::string out = s != nullptr && s != reinterpret_cast<char*>(-1) ? s : "";
    for (size_t at; (at = out.find("$<")) != std::string::npos;) {
      const size_t end = out.find('>', at);
      if (end == std::string::npos) break;
      out.erase(at, end + 1 - at);
    }
    return out;
  };
  caps.cup = str("cup"), caps.hpa = str("hpa"), caps.cuf = str("cuf"), caps.cud = str("cud"), caps.cud1 = str("cud1"), caps.cr = str("cr");
  caps.ech = str("ech"), caps.el = str("el"), caps.rep = str("rep"), caps.csr = str("csr");
  caps.ind = str("ind"), caps.ri = str("ri"), caps.setaf = str("setaf"), caps.setab = str("setab");
  caps.sgr0 = str("sgr0"), caps.rev = str("rev"), caps.clear = str("clear");
  caps.civis = str("civis"), caps.cnorm = str("cnorm"), caps.cvvis = str("cvvis");
  caps.colour = !caps.setaf.empty() && !caps.setab.empty() && tigetnum("colors") >= 8;
  caps.bce = tigetflag("bce") > 0;
  caps.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  return caps;
}

TermFrame FrameOfScreen(const Screen& screen, bool colour) {
  TermFrame frame;
  auto cell = [&](const CellLook& look, char32_t glyph, TermCell::Kind kind) {
    TermCell t;
    t.glyph = glyph;
    t.kind = kind;
    if (colour) {
      t.fg = static_cast<int8_t>(look.fg), t.bg = static_cast<int8_t>(look.bg);
    } else {
      t.reverse = look.reverse;
    }
    return t;
  };
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const size_t i = At(r - 1, c - 1);
      if (StartsWidePair(screen, r, c)) {
        const CellLook look = LookOfCell(screen, r, c, true);
        if (look.blank_after) {
          frame[i] = cell(look, look.glyph, TermCell::kNarrow);
          frame[i + 1] = cell(look, U' ', TermCell::kNarrow);
        } else {
          frame[i] = cell(look, look.glyph, TermCell::kWideLeft);
          frame[i + 1] = cell(look, 0, TermCell::kWideRight);
        }
        ++c;
      } else {
        const CellLook look = LookOfCell(screen, r, c, false);
        frame[i] = cell(look, look.glyph, TermCell::kNarrow);
      }
    }
  }
  return frame;
}

std::string ResetTerminal(const TerminalCaps& caps, TermState& state) {
  std::string out;
  Writer w(caps, state, out);
  if (!caps.csr.empty()) w.SetRegion(0, caps.lines - 1);
  out += caps.sgr0;
  state.attrs_known = true, state.fg = -1, state.bg = -1, state.reverse = false;
  return out;
}

std::string ClearTerminal(const TerminalCaps& caps, TermState& state) {
  std::string out = ResetTerminal(caps, state) + caps.clear;
  // clear homes the cursor; a terminal without it is drawn over cell by cell.
  const bool cleared = !caps.clear.empty();
  state.cells.fill(cleared ? Blank(-1, -1) : TermCell{});
  state.row = state.col = cleared ? 0 : -1;
  return out;
}

std::string UpdateTerminal(const TerminalCaps& caps, TermState& state, const TermFrame& want) {
  std::string out;
  Writer w(caps, state, out);
  w.Scroll(want);
  for (int r = 0; r < ShownRows(caps); ++r) w.Row(r, want);
  return out;
}

int ShownRows(const TerminalCaps& caps) { return std::min(kRows, caps.lines); }

std::string PlaceCursor(const TerminalCaps& caps, TermState& state, int visibility, int row, int col) {
  if (row >= ShownRows(caps)) visibility = 0;
  std::string out;
  if (visibility > 0) {
    Writer w(caps, state, out);
    w.MoveTo(row, col);
  }
  if (visibility != state.visibility) {
    const std::string& s = visibility == 0 ? caps.civis : visibility == 2 && !caps.cvvis.empty() ? caps.cvvis : caps.cnorm;
    out += s;
    state.visibility = visibility;
  }
  return out;
}

}  // namespace tui
