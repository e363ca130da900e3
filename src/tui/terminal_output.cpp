#include "tui/terminal_output.h"

#include <ncurses.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "text/sjis.h"
#include "tui/terminal_cells.h"

namespace tui {
namespace {

constexpr int kRows = Screen::kRows, kCols = Screen::kCols;
// A scroll costs about two dozen bytes; rows that moved by one are worth it from three on.
constexpr int kMinScrollRows = 3;
// Rewriting the cells the cursor passes is cheaper than a move only over a few.
constexpr int kMaxGapCells = 8;
// Line feeds are shorter than a move down only for a few rows.
constexpr int kMaxLineFeeds = 3;
// Text moved sideways by inserted or deleted cells: by how many cells at most, how many more
// cells must then already match for the insert or delete to be worth a try, how many of those
// tries are made at one place (each writes the row once more), and at how many places of a
// row.
constexpr int kMaxShift = 10, kMinShiftGain = 4, kMaxShiftTries = 4, kMaxShiftPlaces = 6;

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
  // Writes what changed in the row, after inserting or deleting cells where that costs less.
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
    // A few rows down by the short form (line feeds), never from the bottom of the scroll
    // region, where one scrolls, nor when the region is not known; a column move always
    // follows, as a line feed may also return the carriage.
    const int feeds = row - st_.row;
    if (feeds >= 1 && feeds <= kMaxLineFeeds && st_.col >= 0 && !caps_.cud1.empty() && st_.bottom >= 0 &&
        !(st_.row <= st_.bottom && st_.bottom < row)) {
      std::string down;
      for (int k = 0; k < feeds; ++k) down += caps_.cud1;
      if (col == 0 && !caps_.cr.empty()) consider(down + caps_.cr);
      if (!caps_.hpa.empty()) consider(down + Param(caps_.hpa, col));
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

  // The cells that changed in the row, each written over.
  void WriteRow(int row, const TermFrame& want);
  using RowCells = std::array<bool, kCols>;
  // The cells of the row to write: those that changed, with the other half of every wide
  // character among them, as the terminal shows it or as it is to show. None: nothing
  // changed.
  std::optional<RowCells> CellsToWrite(int row, const TermFrame& want) const;
  // Writes the wide character or the glyph beyond ASCII at (row, c); returns its width.
  int WriteWide(int row, int c, const TermFrame& want);
  // Writes the run of one ASCII glyph in one colour at (row, c) by the shortest way; returns
  // how many cells it wrote.
  int WriteRun(int row, int c, const TermFrame& want, const RowCells& dirty);

  // What writing a row can change of the state, kept to try another way.
  struct RowState {
    std::array<TermCell, kCols> cells;
    int row, col;
    bool attrs_known;
    int8_t fg, bg;
    bool reverse;
  };
  RowState Save(int row) const {
    RowState s{{}, st_.row, st_.col, st_.attrs_known, st_.fg, st_.bg, st_.reverse};
    std::copy_n(st_.cells.begin() + static_cast<long>(At(row, 0)), kCols, s.cells.begin());
    return s;
  }
  void Restore(int row, const RowState& s) {
    std::copy(s.cells.begin(), s.cells.end(), st_.cells.begin() + static_cast<long>(At(row, 0)));
    st_.row = s.row, st_.col = s.col, st_.attrs_known = s.attrs_known, st_.fg = s.fg, st_.bg = s.bg, st_.reverse = s.reverse;
  }

  // The steps of Row. Whether cell c of the row shows other than it should.
  bool Changed(int row, int c, const TermFrame& want) const { return !(st_.cells[At(row, c)] == want[At(row, c)]); }
  // The first changed cell from c on; kCols when there is none.
  int ChangedFrom(int row, int c, const TermFrame& want) const {
    while (c < kCols && !Changed(row, c, want)) ++c;
    return c;
  }
  // The start of the next run of changed cells after the one at c.
  int NextRun(int row, int c, const TermFrame& want) const {
    while (c < kCols && Changed(row, c, want)) ++c;
    return ChangedFrom(row, c, want);
  }
  // A move gains no more cells than there are changed ones after its place.
  bool WorthAShift(int row, int from, const TermFrame& want) const {
    int changed = 0;
    for (int c = from; c < kCols && changed < kMinShiftGain; ++c) changed += Changed(row, c, want);
    return changed >= kMinShiftGain;
  }
  // A move starts at a whole character: at its left half when `at` is a right one.
  int WholeCharacterAt(int row, int at, const TermFrame& want) const {
    const bool right_half =
        st_.cells[At(row, at)].kind == TermCell::kWideRight || want[At(row, at)].kind == TermCell::kWideRight;
    return at > 0 && right_half ? at - 1 : at;
  }
  // A way of writing the row: its bytes and the state they leave.
  struct Way {
    std::string bytes;
    RowState state;
  };
  // The row written from the state as it is, which is then put back.
  Way WrittenAside(int row, const TermFrame& want);
  struct ShiftTry;
  // The moves at `at` most worth a try, the best first.
  std::vector<ShiftTry> ShiftTriesAt(int row, int at, const TermFrame& want) const;
  // Tries each move at `at` after the moves taken so far (shifts), writing the row after it.
  // Each that writes the row in fewer bytes than best becomes best, and the last of them is
  // taken: the state is left moved by it and shifts holds it. Returns where the taken move
  // ends; nullopt, the state as it was, when none was shorter.
  std::optional<int> TakeBestShift(int row, int at, const TermFrame& want, std::string& shifts, Way& best);

  // Whether the text of the row may move by `by` cells: right (cells inserted) when positive,
  // left (cells deleted) when negative. Only on a terminal as wide as the screen, where
  // nothing beyond the last column is pushed out of sight or pulled in; and not on the row of
  // the last cell where a write there is left undone, as its state is not what it shows.
  bool CanShift(int row, int by) const {
    if ((by > 0 ? caps_.ich : caps_.dch).empty() || caps_.cols != kCols) return false;
    return !(caps_.last_cell_scrolls && row == caps_.lines - 1);
  }

  // Where the text of the row may move by `by` cells at `at`: not where that would cut a wide
  // character in two, which terminals mend each in their own way.
  bool CanShiftAt(int row, int at, int by) const {
    const int n = std::abs(by);
    if (at + n > kCols) return false;
    auto cut = [&](int c) { return c < kCols && st_.cells[At(row, c)].kind == TermCell::kWideRight; };
    return !cut(at) && !cut(by > 0 ? kCols - n : at + n);
  }
  // The blanks a move brings in take the background in effect where erases do (bce), and are
  // unknown elsewhere.
  TermCell ShiftFill() const { return caps_.bce && caps_.colour && st_.attrs_known ? Blank(st_.fg, st_.bg) : TermCell{}; }
  // Cell c of the row once its cells from `at` on moved `by` cells: right when positive
  // (blanks inserted at `at`, the last cells pushed out), left when negative (the cells at
  // `at` deleted, blanks coming in at the end).
  const TermCell& ShiftedCell(int row, int at, int by, int c, const TermCell& fill) const {
    const int n = std::abs(by);
    const int from = c < at ? c : by > 0 ? (c < at + n ? -1 : c - n) : (c + n < kCols ? c + n : -1);
    return from < 0 ? fill : st_.cells[At(row, from)];
  }

  // A move of the text from `at` by `by` cells worth a try: up to `end`, where the cells
  // after it are moved back, or kCols when they are left moved; gain: how many more cells of
  // [at, end) then show what they should, blanks left out (they cost little to write, and
  // the blanks of any two rows match somewhere).
  struct ShiftTry {
    int gain = 0, by = 0, end = kCols;
    auto operator<=>(const ShiftTry&) const = default;
  };
  // For a move by `by` at `at`: the best end, and the move of the whole rest of the row
  // (end kCols); none when the move cannot be made. shown[c]: whether cell c shows already
  // what it should.
  void AddShiftTries(int row, const TermFrame& want, int at, int by, const std::array<bool, kCols>& shown,
                     std::vector<ShiftTry>& tries) const {
    if (!CanShiftAt(row, at, by)) return;
    const TermCell fill = ShiftFill();
    ShiftTry best{0, by, kCols};
    // (The right halves of two wide characters look alike: an end is only taken between
    // whole characters.)
    int gain = 0;
    for (int c = at; c < kCols; ++c) {
      const TermCell& cell = ShiftedCell(row, at, by, c, fill);
      if (!IsBlank(want[At(row, c)])) gain += (cell == want[At(row, c)]) - shown[static_cast<size_t>(c)];
      const bool whole = c + 1 == kCols || (ShiftedCell(row, at, by, c + 1, fill).kind != TermCell::kWideRight &&
                                             want[At(row, c + 1)].kind != TermCell::kWideRight);
      if (gain > best.gain && whole) best.gain = gain, best.end = c + 1;
    }
    if (best.gain >= kMinShiftGain) tries.push_back(best);
    if (best.end < kCols && gain >= kMinShiftGain) tries.push_back({gain, by, kCols});
  }

  // Inserts (by > 0) or deletes cells at (row, at); the cursor stays there. False, with
  // nothing sent, when that would cut a wide character.
  bool Shift(int row, int at, int by) {
    if (!CanShiftAt(row, at, by)) return false;
    std::array<TermCell, kCols> cells;
    const TermCell fill = ShiftFill();
    for (int c = 0; c < kCols; ++c) cells[static_cast<size_t>(c)] = ShiftedCell(row, at, by, c, fill);
    MoveTo(row, at);
    out_ += Param(by > 0 ? caps_.ich : caps_.dch, std::abs(by));
    std::copy(cells.begin(), cells.end(), st_.cells.begin() + static_cast<long>(At(row, 0)));
    return true;
  }

  // The move of t: the text from `at` moves by t.by, and the cells after t.end are put back
  // where they were by the opposite move.
  bool Shift(int row, int at, const ShiftTry& t) {
    if (!Shift(row, at, t.by)) return false;
    return t.end >= kCols || Shift(row, t.by < 0 ? t.end + t.by : t.end, -t.by);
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
        text::sjis::AppendUtf8(text, cell.glyph);
        ++c;
      } else if (cell.kind == TermCell::kNarrow) {
        text::sjis::AppendUtf8(text, cell.glyph);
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
  int at = ChangedFrom(row, 0, want);
  if (at == kCols) return;
  if (!CanShift(row, 1) || !CanShift(row, -1) || !WorthAShift(row, at, want)) return WriteRow(row, want);
  // Each way is written from the same state and the shortest kept: the row as it is, or with
  // its text moved sideways at the start of a run of changed cells (the text of one field, or
  // all after it), then at later runs again.
  Way best = WrittenAside(row, want);
  std::string shifts;  // the moves taken so far, which st_ shows
  for (int place = 0; place < kMaxShiftPlaces && at < kCols && WorthAShift(row, at, want); ++place) {
    at = WholeCharacterAt(row, at, want);
    const std::optional<int> end = TakeBestShift(row, at, want, shifts, best);
    at = NextRun(row, end ? std::max(at, *end - 1) : at, want);
  }
  out_ += best.bytes;
  Restore(row, best.state);
}

Writer::Way Writer::WrittenAside(int row, const TermFrame& want) {
  const RowState start = Save(row);
  Way way;
  Writer(caps_, st_, way.bytes).WriteRow(row, want);
  way.state = Save(row);
  Restore(row, start);
  return way;
}

std::vector<Writer::ShiftTry> Writer::ShiftTriesAt(int row, int at, const TermFrame& want) const {
  std::array<bool, kCols> shown;
  for (int c = 0; c < kCols; ++c) shown[static_cast<size_t>(c)] = !Changed(row, c, want);
  std::vector<ShiftTry> tries;
  for (int by = -kMaxShift; by <= kMaxShift; ++by)
    if (by != 0) AddShiftTries(row, want, at, by, shown, tries);
  std::sort(tries.begin(), tries.end(), std::greater<>());
  if (tries.size() > kMaxShiftTries) tries.resize(kMaxShiftTries);
  return tries;
}

std::optional<int> Writer::TakeBestShift(int row, int at, const TermFrame& want, std::string& shifts, Way& best) {
  const RowState before = Save(row);
  std::optional<RowState> taken;
  std::string taken_shifts;
  int taken_end = 0;
  for (const ShiftTry& t : ShiftTriesAt(row, at, want)) {
    std::string bytes = shifts;
    Writer w(caps_, st_, bytes);
    if (w.Shift(row, at, t)) {
      const RowState moved = Save(row);
      const size_t moves = bytes.size();
      w.WriteRow(row, want);
      if (bytes.size() < best.bytes.size()) {
        best = {bytes, Save(row)};
        taken = moved, taken_shifts = bytes.substr(0, moves), taken_end = t.end;
      }
    }
    Restore(row, before);
  }
  if (!taken) return std::nullopt;
  Restore(row, *taken);
  shifts = std::move(taken_shifts);
  return taken_end;
}

void Writer::WriteRow(int row, const TermFrame& want) {
  const std::optional<RowCells> dirty = CellsToWrite(row, want);
  if (!dirty) return;
  for (int c = 0; c < kCols;) {
    if (!(*dirty)[static_cast<size_t>(c)]) {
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
    if (cell.kind == TermCell::kWideLeft || cell.kind == TermCell::kWideRight || cell.glyph >= 0x80)
      c += WriteWide(row, c, want);
    else
      c += WriteRun(row, c, want, *dirty);
  }
}

std::optional<Writer::RowCells> Writer::CellsToWrite(int row, const TermFrame& want) const {
  RowCells dirty{};
  bool any = false;
  for (int c = 0; c < kCols; ++c) any |= dirty[static_cast<size_t>(c)] = !(st_.cells[At(row, c)] == want[At(row, c)]);
  if (!any) return std::nullopt;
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
  return dirty;
}

int Writer::WriteWide(int row, int c, const TermFrame& want) {
  const TermCell& cell = want[At(row, c)];
  const int width = cell.kind == TermCell::kWideLeft ? 2 : 1;
  if (cell.kind != TermCell::kWideRight) text::sjis::AppendUtf8(out_, cell.glyph);
  for (int k = 0; k < width; ++k) st_.cells[At(row, c + k)] = want[At(row, c + k)];
  Advance(cell.kind == TermCell::kWideRight ? 0 : width);
  return width;
}

int Writer::WriteRun(int row, int c, const TermFrame& want, const RowCells& dirty) {
  // A run of one ASCII glyph in one colour: written out, repeated (the repeat sends its
  // character as one byte), or erased when blank. An erase fills with the background in
  // effect only where the terminal says so (bce), and never gives reverse video.
  const TermCell& cell = want[At(row, c)];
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
  return n;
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
  caps.ich = str("ich"), caps.dch = str("dch");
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
