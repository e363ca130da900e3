#include "tui/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include <ncurses.h>

#include "tui/keys.h"
#include "tui/sjis.h"

namespace tui {
namespace {

// Codes for the modified paging keys when the terminal description does not name them.
constexpr int kOwnCtrlPgDn = KEY_MAX + 101, kOwnCtrlPgUp = KEY_MAX + 102,
              kOwnShiftPgDn = KEY_MAX + 103, kOwnShiftPgUp = KEY_MAX + 104;

void OnCrash(int sig) {
  // Best effort: give the user a usable terminal before the default action ends us.
  endwin();
  raise(sig);
}

// Text colours carry blue in bit 0, green in bit 1, red in bit 2; curses puts red in bit 0.
short CursesOfText(int n) { return static_cast<short>(((n & 1) << 2) | (n & 2) | ((n & 4) >> 2)); }
// Graphics colours: blue bit 0, red bit 1, green bit 2.
short CursesOfGraphics(int g) {
  return static_cast<short>(((g >> 1) & 1) | (((g >> 2) & 1) << 1) | ((g & 1) << 2));
}

int Bind(const char* sequence, int own_code) {
  int code = key_defined(sequence);
  if (code > 0) return code;
  define_key(sequence, own_code);
  return own_code;
}

}  // namespace

TerminalConsole::TerminalConsole() {
  std::setlocale(LC_ALL, "");
  // Output is UTF-8 whatever the user's locale says; the screen's text is converted from
  // Shift-JIS cell by cell.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGHUP);
  sigaddset(&stop, SIGINT);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  signal_fd_ = signalfd(-1, &stop, SFD_NONBLOCK | SFD_CLOEXEC);

  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  crash.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &crash, nullptr);

  if (newterm(nullptr, stdout, stdin) == nullptr) throw std::runtime_error("cannot use this terminal");
  active_ = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  if (has_colors()) {
    // Every cell is drawn with an explicit pair; pair 0 stays the terminal's own, which
    // ncurses returns to after each update at no cost.
    start_color();
    use_default_colors();
    for (short fg = 0; fg < 8; ++fg)
      for (short bg = 0; bg < 8; ++bg)
        if (fg * 8 + bg > 0 && fg * 8 + bg < COLOR_PAIRS) init_pair(static_cast<short>(fg * 8 + bg), fg, bg);
  }
  key_ctrl_pgdn_ = Bind("\033[6;5~", kOwnCtrlPgDn);
  key_ctrl_pgup_ = Bind("\033[5;5~", kOwnCtrlPgUp);
  key_shift_pgdn_ = Bind("\033[6;2~", kOwnShiftPgDn);
  key_shift_pgup_ = Bind("\033[5;2~", kOwnShiftPgUp);
  // Terminals and tools send the cursor and Home/End keys in either the normal or the
  // application form, whichever the description names; both are taken.
  for (const char* up : {"\033[A", "\033OA"}) Bind(up, KEY_UP);
  for (const char* down : {"\033[B", "\033OB"}) Bind(down, KEY_DOWN);
  for (const char* right : {"\033[C", "\033OC"}) Bind(right, KEY_RIGHT);
  for (const char* left : {"\033[D", "\033OD"}) Bind(left, KEY_LEFT);
  for (const char* home : {"\033[H", "\033OH", "\033[1~", "\033[7~"}) Bind(home, KEY_HOME);
  for (const char* end : {"\033[F", "\033OF", "\033[4~", "\033[8~"}) Bind(end, KEY_END);
}

TerminalConsole::~TerminalConsole() { Restore(); }

void TerminalConsole::Restore() {
  if (!active_) return;
  active_ = false;
  endwin();
  if (signal_fd_ >= 0) close(signal_fd_);
  signal_fd_ = -1;
}

bool TerminalConsole::LargeEnough() const { return LINES >= Screen::kRows && COLS >= Screen::kCols; }

void TerminalConsole::ShowTooSmall() {
  if (!too_small_) {
    too_small_ = true;
    for (auto& s : shown_) s.graphics = -1;
  }
  erase();
  attrset(A_NORMAL);
  std::string notice = "端末を 80×25 以上に広げてください (いま " + std::to_string(COLS) + "×" +
                       std::to_string(LINES) + ")";
  mvaddnstr(0, 0, notice.c_str(), -1);
  curs_set(0);
  refresh();
}

void TerminalConsole::DrawCell(int row, int col, bool wide_pair) {
  const Cell& cell = screen_.At(row, col);
  const int graphics = screen_.CellGraphics(row, col);
  const int colour = ColourOfAttr(cell.attr);
  short fg, bg;
  if (cell.attr & kAttrReverse) {
    fg = COLOR_BLACK, bg = CursesOfText(colour);
  } else {
    fg = CursesOfText(colour), bg = CursesOfGraphics(graphics);
  }
  char32_t glyph = U' ';
  bool blank_after = false;
  if (!(cell.attr & kAttrVisible)) {
    glyph = U' ';
  } else if (wide_pair) {
    std::string bytes = screen_.CellSjis(row, col);
    char32_t cp = bytes.size() == 2 ? sjis::ToUnicode(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1])) : 0;
    if (cp == 0) {
      blank_after = true;
    } else {
      glyph = cp;
      // An ambiguous-width glyph is drawn one column wide here: a blank keeps the columns.
      blank_after = wcwidth(static_cast<wchar_t>(cp)) != 2;
    }
  } else if (!IsWide(cell.code)) {
    uint8_t b = static_cast<uint8_t>(cell.code);
    if (b == 0x87) {
      // The full block: a blank in the cell's colour, so no terminal disagrees on its width.
      bg = CursesOfText(colour);
    } else if (b == 0x96) {
      glyph = U'│';
    } else if ((b >= 0x20 && b < 0x7F) || sjis::IsKana(b)) {
      glyph = sjis::ToUnicode(b);
      if (glyph == 0) glyph = U' ';
    }
  }
  // Black on black shows nothing but its blank: drawn as a blank on black, so every pair
  // in use is one of the 63 others.
  if (fg == COLOR_BLACK && bg == COLOR_BLACK) fg = COLOR_WHITE, glyph = U' ';
  short pair = static_cast<short>(fg * 8 + bg);
  if (pair >= COLOR_PAIRS || !has_colors()) pair = 0;
  attr_t extra = (!has_colors() && (cell.attr & kAttrReverse)) ? A_REVERSE : A_NORMAL;
  cchar_t cc;
  wchar_t text[2] = {static_cast<wchar_t>(glyph), 0};
  setcchar(&cc, text, extra, pair, nullptr);
  mvadd_wch(row - 1, col - 1, &cc);
  if (wide_pair && blank_after) {
    wchar_t blank[2] = {L' ', 0};
    setcchar(&cc, blank, extra, pair, nullptr);
    mvadd_wch(row - 1, col, &cc);
  }
}

void TerminalConsole::Present() {
  if (!active_) return;
  if (!LargeEnough()) {
    ShowTooSmall();
    return;
  }
  if (too_small_) {
    too_small_ = false;
    clear();
  }
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      const size_t i = static_cast<size_t>((r - 1) * Screen::kCols + (c - 1));
      const Cell& cell = screen_.At(r, c);
      const bool wide_pair = c < Screen::kCols && IsLeftHalf(cell.code) &&
                             screen_.At(r, c + 1).code == (cell.code | 0x80);
      const int g = screen_.CellGraphics(r, c);
      if (wide_pair) {
        const int g2 = screen_.CellGraphics(r, c + 1);
        Shown& a = shown_[i];
        Shown& b = shown_[i + 1];
        if (!(a.cell == cell && a.graphics == g && b.cell == screen_.At(r, c + 1) && b.graphics == g2)) {
          DrawCell(r, c, true);
          a = {cell, g};
          b = {screen_.At(r, c + 1), g2};
        }
        ++c;
        continue;
      }
      if (!(shown_[i].cell == cell && shown_[i].graphics == g)) {
        DrawCell(r, c, false);
        shown_[i] = {cell, g};
      }
    }
  }
  const int row = cursor_row(), col = cursor_col();
  if (cursor_shown() && row >= 1 && row <= Screen::kRows && col >= 1 && col <= Screen::kCols) {
    move(row - 1, col - 1);
    curs_set(cursor_first() <= 1 ? 2 : 1);
  } else {
    curs_set(0);
  }
  refresh();
}

void TerminalConsole::CheckSignal() {
  if (signal_fd_ < 0) return;
  signalfd_siginfo info{};
  if (read(signal_fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
    throw InputEnded{128 + static_cast<int>(info.ssi_signo)};
}

std::string TerminalConsole::PollKey() {
  CheckSignal();
  modifiers_ = 0;
  wint_t ch = 0;
  int rc = get_wch(&ch);
  if (rc == ERR) return "";
  return Translate(static_cast<int>(ch), rc == KEY_CODE_YES);
}

std::string TerminalConsole::Translate(int ch, bool is_key_code) {
  using key::Special;
  if (is_key_code) {
    if (ch == key_shift_pgdn_ || ch == key_ctrl_pgdn_ || ch == KEY_SNEXT) {
      modifiers_ = key::kShiftBit;
      return Special(key::kRollUp);
    }
    if (ch == key_shift_pgup_ || ch == key_ctrl_pgup_ || ch == KEY_SPREVIOUS) {
      modifiers_ = key::kShiftBit;
      return Special(key::kRollDown);
    }
    switch (ch) {
      case KEY_UP: return Special(key::kUp);
      case KEY_DOWN: return Special(key::kDown);
      case KEY_LEFT: return Special(key::kLeft);
      case KEY_RIGHT: return Special(key::kRight);
      case KEY_NPAGE: case KEY_C3: return Special(key::kRollUp);
      case KEY_PPAGE: case KEY_A3: return Special(key::kRollDown);
      case KEY_IC: return Special(key::kIns);
      case KEY_DC: return Special(key::kDel);
      case KEY_HOME: case KEY_FIND: case KEY_A1: return Special(key::kClr);
      case KEY_END: case KEY_SELECT: case KEY_C1: return Special(key::kHelp);
      case KEY_BACKSPACE: return key::kBs;
      case KEY_ENTER: return key::kRet;
      case KEY_RESIZE: return "";
      default: break;
    }
    if (ch >= KEY_F(1) && ch <= KEY_F(10)) return Special(static_cast<uint8_t>(key::kF1 + (ch - KEY_F(1))));
    if (ch == KEY_F(12)) {
      // GRPH is a held modifier on the original keyboard; F12 holds it for one pass.
      modifiers_ = key::kGrphBit;
      return "";
    }
    return "";
  }
  if (ch == '\n' || ch == '\r') return key::kRet;
  if (ch == 0x7F || ch == 0x08) return key::kBs;
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  return sjis::FromUnicode(static_cast<char32_t>(ch));
}

void TerminalConsole::Beep() { beep(); }

DateTime TerminalConsole::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(ts.tv_nsec / 10'000'000)};
}

void TerminalConsole::Idle() {
  Present();
  // The status line shows the time rounded to the second, so it changes at each half second
  // of the real clock; sleep until just after the next one unless a key or signal comes.
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const long ms = ts.tv_nsec / 1'000'000;
  const int wait_ms = static_cast<int>((ms < 500 ? 500 - ms : 1500 - ms) + 2);
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_fd_, POLLIN, 0}};
  poll(fds, signal_fd_ >= 0 ? 2 : 1, wait_ms);
}

}  // namespace tui
