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

#include "support/vt_screen.h"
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

// The sequences above as xterm carries them out: what a cell shows, and each thing done that a
// terminal may do otherwise, as a failure.
using testing_support::VtScreen;

TermCell Shown(const VtScreen& term, int r, int c) {
  const VtScreen::Cell& x = term.At(r, c);
  return {x.glyph, static_cast<int8_t>(x.fg), static_cast<int8_t>(x.bg), x.reverse, static_cast<TermCell::Kind>(x.kind)};
}

void Feed(VtScreen& term, const std::string& bytes) {
  term.Feed(bytes);
  for (const std::string& fault : term.TakeFaults()) ADD_FAILURE() << fault;
}

// Sends each screen in turn, after a clear, and checks the terminal against each frame.
// Returns the bytes of the last update.
std::string ShowInTurn(const TerminalCaps& caps, const std::vector<Screen>& screens, VtScreen& term) {
  TermState state;
  std::string out = ClearTerminal(caps, state);
  Feed(term, out);
  for (size_t step = 0; step < screens.size(); ++step) {
    SCOPED_TRACE("screen " + std::to_string(step + 1));
    const TermFrame want = FrameOfScreen(screens[step], caps.colour);
    out = UpdateTerminal(caps, state, want);
    Feed(term, out);
    for (int r = 0; r < std::min(kRows, caps.lines); ++r)
      for (int c = 0; c < kCols; ++c) {
        const TermCell got = Shown(term, r, c), w = want[static_cast<size_t>(r * kCols + c)];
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
    VtScreen a(kRows, kCols);
    ShowInTurn(kinds[k], {List(1, 1), List(1, 2), List(2, 3), List(3, 4), List(2, 2), List(20, 25)}, a);

    // Wide characters replaced by narrow ones and the other way, at every offset.
    Screen wide, shifted, narrow, colours;
    wide.Print(5, 1, Sj(u8"漢字漢字漢字漢字↑↓"), kAttrWhite);
    shifted.Print(5, 2, Sj(u8"漢字漢字漢字漢字"), AttrOfColour(2));
    narrow.Print(5, 1, "abcdefghijklmnopq", kAttrWhite);
    colours.Box(0, 64, 639, 79, 4, true);  // a band behind row 5
    colours.Print(5, 3, Sj(u8"ｶﾀｶﾅ漢") + "\x87\x96", AttrOfColour(6, true));
    VtScreen b(kRows, kCols);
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
    VtScreen t(kRows, kCols);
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
    VtScreen t(caps.lines, kCols, caps.bce);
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
  VtScreen t(24, kCols);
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
  VtScreen t(kRows, kCols);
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
