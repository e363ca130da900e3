// What goes to the terminal: fed to a small terminal that does what xterm does with each
// sequence, the output must leave exactly the frame wanted, whatever came before; and it must
// send only what changed.
#include "tui/terminal_output.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include <ncurses.h>

#include "text/sjis.h"

namespace tui {
namespace {

using text::sjis::Sj;
constexpr int kRows = Screen::kRows, kCols = Screen::kCols;

// The capabilities of xterm-256color's entry; `plain` leaves only what every terminal has.
TerminalCaps Xterm(bool colour = true, bool plain = false) {
  TerminalCaps c;
  c.cup = "\x1b[%i%p1%d;%p2%dH", c.cr = "\r", c.sgr0 = "\x1b(B\x1b[m", c.rev = "\x1b[7m", c.clear = "\x1b[H\x1b[2J";
  c.civis = "\x1b[?25l", c.cnorm = "\x1b[?12l\x1b[?25h", c.cvvis = "\x1b[?12;25h";
  c.colour = colour;
  if (colour) {
    c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  }
  if (!plain) {
    c.hpa = "\x1b[%i%p1%dG", c.cuf = "\x1b[%p1%dC", c.cud = "\x1b[%p1%dB", c.cud1 = "\n", c.ech = "\x1b[%p1%dX", c.el = "\x1b[K";
    c.rep = "%p1%c\x1b[%p2%{1}%-%db", c.csr = "\x1b[%i%p1%d;%p2%dr", c.ind = "\n", c.ri = "\x1bM";
    c.ich = "\x1b[%p1%d@", c.dch = "\x1b[%p1%dP";
    c.bce = true;
  }
  return c;
}

// The sequences above as xterm carries them out, on a screen of 80 x 25 cells (or fewer rows).
// Without bce, erased and inserted cells take the default colours.
class Terminal {
 public:
  explicit Terminal(int rows = kRows, bool bce = true) : rows_(rows), bottom_(rows - 1), bce_(bce) { cells_.fill(Blank()); }

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        i = Escape(bytes, i + 1);
      } else if (b == '\r') {
        col_ = 0, wrap_ = false, ++i;
      } else if (b == '\n') {
        Down(), ++i;
      } else if (b == 0x0E || b == 0x0F) {
        ++i;  // character set shifts: ignored
      } else {
        size_t at = i;
        const auto cp = text::sjis::DecodeUtf8(bytes, at);
        ASSERT_TRUE(cp.has_value()) << "not UTF-8 at byte " << i;
        Print(*cp);
        i = at;
      }
    }
  }
  TermCell At(int r, int c) const { return cells_[static_cast<size_t>(r * kCols + c)]; }

 private:
  TermCell Blank() const { return bce_ ? TermCell{U' ', fg_, bg_, false, TermCell::kNarrow} : TermCell{U' ', -1, -1, false, TermCell::kNarrow}; }
  TermCell& Cell(int r, int c) { return cells_[static_cast<size_t>(r * kCols + c)]; }

  // Writing over half of a wide character wipes its other half.
  void Unpair(int r, int c) {
    const TermCell half = Cell(r, c);
    const TermCell blank{U' ', half.fg, half.bg, half.reverse, TermCell::kNarrow};
    if (half.kind == TermCell::kWideLeft && c + 1 < kCols) Cell(r, c + 1) = blank;
    if (half.kind == TermCell::kWideRight && c > 0) Cell(r, c - 1) = blank;
  }
  void Print(char32_t cp) {
    ASSERT_FALSE(wrap_) << "a character written past the last column";
    const int width = wcwidth(static_cast<wchar_t>(cp)) == 2 ? 2 : 1;
    ASSERT_LE(col_ + width, kCols);
    for (int k = 0; k < width; ++k) Unpair(row_, col_ + k);
    TermCell t{cp, fg_, bg_, reverse_, width == 2 ? TermCell::kWideLeft : TermCell::kNarrow};
    Cell(row_, col_) = t;
    if (width == 2) Cell(row_, col_ + 1) = {0, t.fg, bg_, reverse_, TermCell::kWideRight};
    last_ = cp;
    col_ += width;
    if (col_ == kCols) col_ = kCols - 1, wrap_ = true;
  }
  void Erase(int r, int from, int to) {
    Unpair(r, from);
    if (to > 0) Unpair(r, to - 1);
    for (int c = from; c < to; ++c) Cell(r, c) = Blank();
  }
  // Cells deleted at the cursor or blanks inserted there: the rest of the row moves. Where
  // that cuts a wide character in two, terminals differ, so no update may do it.
  void ExpectWhole(int r, int c) {
    if (c > 0 && c < kCols && Cell(r, c).kind == TermCell::kWideRight)
      ADD_FAILURE() << "a wide character cut in two at row " << r + 1 << " col " << c + 1;
  }
  void DeleteCells(int n) {
    n = std::min(n, kCols - col_);
    ExpectWhole(row_, col_), ExpectWhole(row_, col_ + n);
    for (int c = col_; c < kCols; ++c) Cell(row_, c) = c + n < kCols ? Cell(row_, c + n) : Blank();
  }
  void InsertCells(int n) {
    n = std::min(n, kCols - col_);
    ExpectWhole(row_, col_), ExpectWhole(row_, kCols - n);
    for (int c = kCols - 1; c >= col_; --c) Cell(row_, c) = c - n >= col_ ? Cell(row_, c - n) : Blank();
  }
  void ScrollRegion(int up) {
    if (up > 0) {
      for (int r = top_; r < bottom_; ++r)
        for (int c = 0; c < kCols; ++c) Cell(r, c) = Cell(r + 1, c);
      for (int c = 0; c < kCols; ++c) Cell(bottom_, c) = Blank();
    } else {
      for (int r = bottom_; r > top_; --r)
        for (int c = 0; c < kCols; ++c) Cell(r, c) = Cell(r - 1, c);
      for (int c = 0; c < kCols; ++c) Cell(top_, c) = Blank();
    }
  }
  void Down() {
    wrap_ = false;
    if (row_ == bottom_) return ScrollRegion(1);
    if (row_ < rows_ - 1) ++row_;
  }
  void Sgr(const std::vector<int>& ps) {
    for (int p : ps.empty() ? std::vector<int>{0} : ps) {
      if (p == 0) fg_ = bg_ = -1, reverse_ = false;
      else if (p == 7) reverse_ = true;
      else if (p >= 30 && p <= 37) fg_ = static_cast<int8_t>(p - 30);
      else if (p >= 40 && p <= 47) bg_ = static_cast<int8_t>(p - 40);
      else ADD_FAILURE() << "SGR " << p;
    }
  }
  size_t Escape(const std::string& s, size_t i) {
    if (i < s.size() && s[i] == '(') return i + 2;  // character set: ignored
    if (i < s.size() && s[i] == 'M') {
      wrap_ = false;
      if (row_ == top_) ScrollRegion(-1);
      else if (row_ > 0) --row_;
      return i + 1;
    }
    EXPECT_TRUE(i < s.size() && s[i] == '[') << "unknown escape";
    ++i;
    const bool priv = i < s.size() && s[i] == '?';
    if (priv) ++i;
    std::vector<int> ps;
    int p = -1;
    for (; i < s.size(); ++i) {
      const char ch = s[i];
      if (ch >= '0' && ch <= '9') {
        p = (p < 0 ? 0 : p * 10) + (ch - '0');
      } else if (ch == ';') {
        ps.push_back(p < 0 ? 0 : p), p = -1;
      } else {
        if (p >= 0) ps.push_back(p);
        const int n = ps.empty() || ps[0] == 0 ? 1 : ps[0];
        if (priv || ch == 'h' || ch == 'l') return i + 1;  // modes (the cursor's look)
        wrap_ = ch == 'm' ? wrap_ : false;
        switch (ch) {
          case 'H':
            row_ = (ps.size() > 0 ? n : 1) - 1, col_ = (ps.size() > 1 && ps[1] > 0 ? ps[1] : 1) - 1;
            // A real terminal would put the cursor on its last row instead.
            if (row_ >= rows_) ADD_FAILURE() << "a move to row " << row_ + 1 << " of " << rows_, row_ = rows_ - 1;
            break;
          case 'G': col_ = n - 1; break;
          case 'C': col_ = std::min(kCols - 1, col_ + n); break;
          case 'B': row_ = std::min(row_ <= bottom_ ? bottom_ : rows_ - 1, row_ + n); break;
          case 'X': Erase(row_, col_, std::min(kCols, col_ + n)); break;
          case 'K': Erase(row_, col_, kCols); break;
          case 'J': for (int r = 0; r < rows_; ++r) Erase(r, 0, kCols); break;
          case 'b': for (int k = 0; k < n; ++k) Print(last_); break;
          case 'P': DeleteCells(n); break;
          case '@': InsertCells(n); break;
          case 'r':
            top_ = (ps.size() > 0 ? n : 1) - 1, bottom_ = (ps.size() > 1 ? ps[1] : rows_) - 1, row_ = col_ = 0;
            if (bottom_ >= rows_) ADD_FAILURE() << "a scroll region to row " << bottom_ + 1 << " of " << rows_;
            break;
          case 'm': Sgr(ps); break;
          default: ADD_FAILURE() << "CSI " << ch;
        }
        return i + 1;
      }
    }
    ADD_FAILURE() << "unfinished escape";
    return i;
  }

  std::array<TermCell, kRows * kCols> cells_;
  int rows_;
  int row_ = 0, col_ = 0, top_ = 0, bottom_;
  bool wrap_ = false, reverse_ = false;
  bool bce_;
  int8_t fg_ = -1, bg_ = -1;
  char32_t last_ = U' ';
};

// Sends each screen in turn, after a clear, and checks the terminal against each frame.
// Returns the bytes of the last update.
std::string ShowInTurn(const TerminalCaps& caps, const std::vector<Screen>& screens, Terminal& term) {
  TermState state;
  std::string out = ClearTerminal(caps, state);
  term.Feed(out);
  for (size_t step = 0; step < screens.size(); ++step) {
    SCOPED_TRACE("screen " + std::to_string(step + 1));
    const TermFrame want = FrameOfScreen(screens[step], caps.colour);
    out = UpdateTerminal(caps, state, want);
    term.Feed(out);
    for (int r = 0; r < std::min(kRows, caps.lines); ++r)
      for (int c = 0; c < kCols; ++c) {
        const TermCell got = term.At(r, c), w = want[static_cast<size_t>(r * kCols + c)];
        if (!(got == w))
          ADD_FAILURE() << "row " << r + 1 << " col " << c + 1 << ": glyph " << uint32_t(got.glyph) << " colours " << int(got.fg)
                        << "/" << int(got.bg) << (got.reverse ? " reverse" : "") << ", wanted glyph " << uint32_t(w.glyph)
                        << " colours " << int(w.fg) << "/" << int(w.bg) << (w.reverse ? " reverse" : "");
      }
  }
  return out;
}

// A list of dishes as the browsing screen draws it: rows 3 to 15, the current one reversed.
Screen List(int first, int current) {
  Screen s;
  s.Box(0, 16, 639, 31, 1, true);
  for (int r = 3; r <= 15; ++r) {
    const int n = first + r - 3;
    s.Print(r, 1, "  " + std::to_string(n) + ". " + Sj(u8"肉じゃが") + std::string(n % 7, 'x') + " " + std::to_string(n * 13),
            r - 3 + first == current ? kAttrYellowReverse : kAttrWhite);
  }
  s.Print(19, 1, Sj(u8" 献立[") + std::to_string(current) + Sj(u8"番の料理ｱｲｳ]"), kAttrWhite);
  return s;
}

// The list with a note under it whose text starts one character later, as when its first
// character is deleted; what follows the field stays.
Screen ListWithNote(bool first_char_deleted) {
  Screen s = List(1, 1);
  s.Print(23, 2, first_char_deleted ? Sj(u8"備考[胡椒生姜大根白菜葱茸蓮根牛蒡  ]  [ｱｲｳ]") : Sj(u8"備考[塩胡椒生姜大根白菜葱茸蓮根牛蒡]  [ｱｲｳ]"),
          kAttrWhite);
  return s;
}

TEST(TerminalOutput, LeavesTheWantedFrameOnEveryKindOfTerminal) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const TerminalCaps kinds[] = {Xterm(), Xterm(false), Xterm(true, true), Xterm(false, true)};
  const char* const names[] = {"xterm", "xterm without colours", "only cup", "only cup, no colours"};
  for (size_t k = 0; k < std::size(kinds); ++k) {
    SCOPED_TRACE(names[k]);
    // The list moved down row by row, scrolled both ways, and a page drawn anew.
    Terminal a;
    ShowInTurn(kinds[k], {List(1, 1), List(1, 2), List(2, 3), List(3, 4), List(2, 2), List(20, 25)}, a);

    // Wide characters replaced by narrow ones and the other way, at every offset.
    Screen wide, shifted, narrow, colours;
    wide.Print(5, 1, Sj(u8"漢字漢字漢字漢字↑↓"), kAttrWhite);
    shifted.Print(5, 2, Sj(u8"漢字漢字漢字漢字"), AttrOfColour(2));
    narrow.Print(5, 1, "abcdefghijklmnopq", kAttrWhite);
    colours.Box(0, 64, 639, 79, 4, true);  // a band behind row 5
    colours.Print(5, 3, Sj(u8"ｶﾀｶﾅ漢") + "\x87\x96", AttrOfColour(6, true));
    Terminal b;
    ShowInTurn(kinds[k], {wide, shifted, narrow, wide, colours, shifted, Screen()}, b);
  }
}

// The capabilities as terminfo gives them for a few terminals, padding taken out.
TEST(TerminalOutput, RealTerminalDescriptionsLeaveTheWantedFrame) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  for (const char* name : {"xterm-256color", "vt100", "screen", "linux"}) {
    SCOPED_TRACE(name);
    FILE* out = std::fopen("/dev/null", "w");
    FILE* in = std::fopen("/dev/null", "r");
    SCREEN* screen = newterm(name, out, in);
    if (screen == nullptr) {
      std::fclose(out), std::fclose(in);
      ADD_FAILURE() << "no terminfo entry";
      continue;
    }
    set_term(screen);
    const TerminalCaps caps = CapsOfTerminal();
    endwin();
    delscreen(screen);
    std::fclose(out), std::fclose(in);
    for (const std::string* s : {&caps.cup, &caps.clear, &caps.el, &caps.rev, &caps.sgr0})
      EXPECT_EQ(s->find("$<"), std::string::npos) << *s;
    Terminal t;
    ShowInTurn(caps, {List(1, 1), List(1, 2), List(2, 3), List(3, 4), List(2, 2), ListWithNote(false),
                      ListWithNote(true), ListWithNote(false), Screen()}, t);
  }
}

// Random screens, each a few changes from the last: every update must leave the frame.
TEST(TerminalOutput, RandomChangesAlwaysLeaveTheWantedFrame) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  std::mt19937 random(20261220);
  const std::string pieces[] = {"abc", Sj(u8"漢字"), Sj(u8"ｱｲ"), "   ", Sj(u8"↑×"), "\x87", Sj(u8"献立")};
  auto piece = [&] { return pieces[random() % std::size(pieces)]; };
  TerminalCaps short_rows = Xterm(), no_bce = Xterm();
  short_rows.lines = 24;
  no_bce.bce = false;
  for (const TerminalCaps& caps : {Xterm(), Xterm(false), Xterm(true, true), short_rows, no_bce}) {
    std::vector<Screen> screens;
    Screen s;
    // A text that later changes print again moved sideways, or with a piece taken out or put
    // in, as typing and deleting in a field moves the rest of its text: the updates then
    // insert and delete cells.
    struct Line {
      int row = 5, col = 10;
      uint8_t attr = kAttrWhite;
      std::vector<std::string> pieces;
    } line;
    auto print_line = [&] {
      std::string text = "    ";
      for (const std::string& p : line.pieces) text += p;
      s.Print(line.row, line.col - 4, text + "    ", line.attr);
    };
    for (int step = 0; step < 80; ++step) {
      for (int change = 0; change < 6; ++change) {
        const int r = 1 + static_cast<int>(random() % kRows), c = 1 + static_cast<int>(random() % kCols);
        switch (random() % 8) {
          case 0: s.ScrollRowsUp(3, 15); break;
          case 1: s.ScrollRowsDown(3, 15); break;
          case 2: s.SetRowAttr(r, random() % 2 ? kAttrWhite : kAttrYellowReverse); break;
          case 3:
            line = {r, 5 + static_cast<int>(random() % 36), AttrOfColour(static_cast<int>(random() % 8), random() % 4 == 0), {}};
            for (int k = 0; k < 8; ++k) line.pieces.push_back(piece());
            print_line();
            break;
          case 4:
          case 5:
            if (line.pieces.empty()) break;
            switch (random() % 3) {
              case 0: line.col = std::clamp(line.col + static_cast<int>(random() % 9) - 4, 5, 40); break;
              case 1: line.pieces.erase(line.pieces.begin() + static_cast<long>(random() % line.pieces.size())); break;
              default:
                if (line.pieces.size() < 8) line.pieces.insert(line.pieces.begin() + static_cast<long>(random() % line.pieces.size()), piece());
            }
            print_line();
            break;
          default: s.Print(r, c, piece(), AttrOfColour(static_cast<int>(random() % 8), random() % 4 == 0));
        }
      }
      screens.push_back(s);
    }
    Terminal t(caps.lines, caps.bce);
    ShowInTurn(caps, screens, t);
  }
}

// On a terminal of 24 rows the first 24 show as on 25 and row 25 is left out: a move or a
// scroll region past the last row would land on row 24 and overwrite the message line.
TEST(TerminalOutput, ATerminalOf24RowsShowsTheFirst24Rows) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  TerminalCaps caps = Xterm();
  caps.lines = 24;
  std::vector<Screen> screens = {List(1, 1)};
  Screen s = List(1, 1);
  s.Print(24, 1, Sj(u8"ﾍﾙﾌﾟ 行"), kAttrWhite);
  s.Print(25, 20, Sj(u8"『晩餐帳簿』 v1.00"), kAttrYellowReverse);
  screens.push_back(s);
  for (int step = 0; step < 4; ++step) {
    s.ScrollRowsUp(20, 25);  // the rows that move go past the terminal's last one
    s.Print(25, 1, "row 25 " + std::to_string(step), kAttrWhite);
    screens.push_back(s);
  }
  s.ScrollRowsDown(3, 25);
  screens.push_back(s);
  Terminal t(24);
  ShowInTurn(caps, screens, t);

  TermState state;
  ClearTerminal(caps, state);
  UpdateTerminal(caps, state, FrameOfScreen(List(1, 1), true));
  Screen title = List(1, 1);
  title.Print(25, 1, "title", kAttrWhite);
  EXPECT_EQ(UpdateTerminal(caps, state, FrameOfScreen(title, true)), "") << "row 25 is not sent";
  EXPECT_EQ(PlaceCursor(caps, state, 1, 24, 3), "[?25l") << "a cursor on row 25 is hidden";
}

TEST(TerminalOutput, SendsOnlyWhatChanged) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const TerminalCaps caps = Xterm();
  Terminal t;
  const Screen list = List(1, 5);
  EXPECT_EQ(ShowInTurn(caps, {list, list}, t), "") << "an unchanged frame";

  Screen one = list;
  one.Print(10, 40, "Z", kAttrWhite);
  // The move and the letter: the colours in effect are its colours already.
  EXPECT_EQ(ShowInTurn(caps, {list, one}, t), "\x1b[10;40HZ");

  // Moving the bar one row: only those two rows, and the field.
  const std::string bar = ShowInTurn(caps, {List(1, 5), List(1, 6)}, t);
  EXPECT_EQ(bar.find("\x1b[9;"), std::string::npos) << "row 9 did not change";
  EXPECT_LT(bar.size(), 120u);

  // Text moved sideways: the cells are deleted, or inserted, and the field's end put back
  // by the opposite move; only what is new is written.
  const std::string deleted = ShowInTurn(caps, {ListWithNote(false), ListWithNote(true)}, t);
  EXPECT_NE(deleted.find("\x1b[2P"), std::string::npos) << deleted;
  EXPECT_NE(deleted.find("\x1b[2@"), std::string::npos) << deleted;
  EXPECT_LT(deleted.size(), 30u) << deleted;
  const std::string inserted = ShowInTurn(caps, {ListWithNote(true), ListWithNote(false)}, t);
  EXPECT_EQ(inserted.find("\x1b[23;7H\x1b[2@"), 0u) << inserted;
  EXPECT_LT(inserted.size(), 30u) << inserted;

  // A page moved by one row scrolls the rows that stay; what scrolls once keeps its margins.
  TermState state;
  ClearTerminal(caps, state);
  UpdateTerminal(caps, state, FrameOfScreen(List(1, 13), true));
  const std::string first = UpdateTerminal(caps, state, FrameOfScreen(List(2, 14), true));
  const std::string second = UpdateTerminal(caps, state, FrameOfScreen(List(3, 15), true));
  EXPECT_EQ(first.find("\x1b[3;14r"), 0u) << first;
  EXPECT_EQ(second.find("\x1b[14;1H\n"), 0u) << second;
  EXPECT_EQ(second.find('r'), std::string::npos) << "the margins are set already";
  EXPECT_EQ(ResetTerminal(caps, state), "\x1b[1;25r\x1b(B\x1b[m");
}

TEST(TerminalOutput, CursorShownWhereAskedAndHiddenOnce) {
  const TerminalCaps caps = Xterm();
  TermState state;
  ClearTerminal(caps, state);
  EXPECT_EQ(PlaceCursor(caps, state, 1, 4, 9), "\x1b[5;10H\x1b[?12l\x1b[?25h");
  EXPECT_EQ(PlaceCursor(caps, state, 1, 4, 9), "");
  // Three default blanks written again are shorter than a move.
  EXPECT_EQ(PlaceCursor(caps, state, 2, 4, 12), "   \x1b[?12;25h");
  EXPECT_EQ(PlaceCursor(caps, state, 2, 4, 40), "\x1b[41G");
  EXPECT_EQ(PlaceCursor(caps, state, 0, 0, 0), "\x1b[?25l");
  EXPECT_EQ(PlaceCursor(caps, state, 0, 0, 0), "");
}

}  // namespace
}  // namespace tui
